// The shipped scene's on-screen layout where the engine places it, on a desktop window and on a
// phone held either way (also with a phone's insets): every live control big enough for a thumb,
// 16 px clear of the others, every text and control inside the safe area, capitals 9 px or more
// (the UI measures the probes give), the start screen clear of the vehicle, and the restart
// control right under the results panel. A control counts where a tap at its centre reaches it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "game/common/keys.h"
#include "game/hud/gauges.h"
#include "game/register_scripts.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui_measure.h"
#include "platform/foundation/prefs.h"
#include "platform/physics/collider.h"
#include "platform/render/scene_view.h"
#include "platform/ui/font_atlas.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_draw.h"

namespace zy::test {
namespace {

const std::string kScene = std::string(ZY_SCENE_DIR) + "/main.scene.json";

const UiScreen kScreens[] = {
    {1280, 720, {}}, {390, 844, {}}, {844, 390, {}}, {390, 844, {47, 0, 34, 0}}, {844, 390, {0, 47, 21, 47}}};

// "390x844 with insets": a screen in failures.
std::string screenName(const UiScreen& s) {
    return std::to_string(int(s.w)) + "x" + std::to_string(int(s.h)) +
           (s.safe.top + s.safe.left > 0 ? " with insets" : "");
}

// Whether a and b come closer than `gap` pixels.
bool overlap(const ScreenRect& a, const ScreenRect& b, float gap = 0.0f) {
    return a.x < b.x + b.w + gap && b.x < a.x + a.w + gap && a.y < b.y + b.h + gap && b.y < a.y + a.h + gap;
}

class Layout : public ::testing::Test {
protected:
    void SetUp() override {
        EngineDesc d;
        d.buildScenes = {kScene};
        d.keepLog = true;
        d.canQuit = true;  // the desktop's panel, with quit
        engine = std::make_unique<Engine>(game::scriptRegistry(), d);
        engine->services().input.setHasKeyboard(true);
        // A device that vibrates: every menu control is shown (without, the vibration switch
        // leaves its slot empty and the rest stay where they are).
        engine->services().device.setCanVibrate(true);
        engine->loadBuildScene(0);
        frames(3);
    }
    std::unique_ptr<Engine> engine;
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(1.0f / 60.0f);
    }
    SceneObject& obj(const std::string& n) { return *engine->scene().find(n); }

    // Walks the screens a player meets, in turn, calling `at` on each: the start screen, a run,
    // the pause panel, the exit question, the resume countdown and the results.
    void eachScreen(const std::function<void(const std::string&)>& at) {
        engine->services().prefs.setInt(game::keys::Rekor, 1780);
        frames(1);
        at("start screen");
        engine->services().ui.controls().click(obj("Start"));
        frames(60);
        at("run");
        engine->services().ui.controls().click(obj("Duraklat"));
        frames(1);
        ASSERT_TRUE(engine->services().app.paused());
        at("pause panel");
        engine->services().ui.controls().click(obj("Çıkış"));
        frames(1);
        ASSERT_TRUE(obj("ÇıkışSor").get<Canvas>()->live());
        at("exit question");
        engine->services().ui.controls().click(obj("Hayır"));
        frames(1);
        engine->services().ui.controls().click(obj("Devam"));
        frames(30);
        ASSERT_TRUE(obj("Sayaç").activeInHierarchy());
        at("countdown");
        frames(160);
        ASSERT_FALSE(engine->services().app.paused());
        obj("Results").get<Canvas>()->setEnabled(true);
        frames(300);  // every line of the results written
        at("results");
    }

    // The vehicle's picture on screen: its collider's corners projected.
    ScreenRect vehicleOn(const UiScreen& s) {
        const BoxCollider& body = *obj("tankfbx").get<BoxCollider>();
        const glm::mat4 vp = viewFor(engine->scene(), s.w / s.h).viewProj;
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (int i = 0; i < 8; ++i) {
            const Vec3 half = 0.5f * body.size();
            const Vec3 local =
                body.center() + Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
            const glm::vec4 c = vp * glm::vec4(body.object().toWorld(local), 1.0f);
            const float x = (c.x / c.w * 0.5f + 0.5f) * s.w, y = (0.5f - c.y / c.w * 0.5f) * s.h;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
        return ScreenRect{x0, y0, x1 - x0, y1 - y0};
    }

    // The player's choices the screens are checked with: the left hand's mirror, steering by halves.
    bool leftHanded = false, halfScreen = false;
    static bool isHalf(const SceneObject& o) { return o.parent() && o.parent()->name() == "Yarılar"; }

    // Checks everything shown now; `state` names the screen in failures. `clearOfVehicle`: no
    // control or text of the menus covers the vehicle.
    void check(const char* state, bool clearOfVehicle = false) {
        for (const UiScreen s : kScreens) {
            const std::string where = std::string(state) + " at " + screenName(s);
            engine->services().ui.setScreen(s);
            const UiMeasures m = measureUi(*engine);
            EXPECT_EQ(m.outside, 0) << where << ": texts or controls outside the safe area";
            EXPECT_GE(m.minTextCap, 9.0f) << where;
            if (m.controls > 0) {
                EXPECT_GE(m.minControl, 48.0f) << where;
            }
            const ScreenRect vehicle = vehicleOn(s);
            std::vector<std::pair<const SceneObject*, ScreenRect>> controls;
            int texts = 0, halves = 0;
            const int expectHalves = halfScreen && (std::string(state) == "run") ? 2 : 0;
            for (SceneObject* o : engine->scene().objects()) {
                if (!o->activeInHierarchy()) continue;
                const Button* b = o->get<Button>();
                if (b && b->shown() && b->interactable && isHalf(*o)) {
                    // Under every other control by design: each covers its half of the safe area.
                    const ScreenRect r = b->screenRect(s), safe = s.safeRect();
                    if (engine->services().ui.controls().controlAt(s.w, s.h, r.x + r.w / 2, r.y + r.h / 2) != o)
                        continue;
                    const bool right = o->name() == "SağYarı";
                    const ScreenRect half{safe.x + (right ? safe.w / 2 : 0.0f), safe.y, safe.w / 2, safe.h};
                    EXPECT_TRUE(half.encloses(r) && r.encloses(half)) << where << ": " << o->name();
                    ++halves;
                } else if (b && b->shown() && b->interactable) {
                    const ScreenRect r = b->screenRect(s);
                    // A control under another canvas's picture (the pause panel's veil) is not live.
                    if (engine->services().ui.controls().controlAt(s.w, s.h, r.x + r.w / 2, r.y + r.h / 2) != o)
                        continue;
                    EXPECT_GE(std::min(r.w, r.h), 48.0f) << where << ": " << o->name();
                    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= s.w && r.y + r.h <= s.h)
                        << where << ": " << o->name() << " runs off the screen";
                    for (auto& [other, rr] : controls)
                        EXPECT_FALSE(overlap(r, rr, 16.0f))
                            << where << ": " << o->name() << " within 16 px of " << other->name();
                    if (clearOfVehicle && o->name() != "Sol" && o->name() != "Sag") {
                        EXPECT_FALSE(overlap(r, vehicle)) << where << ": " << o->name() << " covers the vehicle";
                    }
                    controls.push_back({o, r});
                }
                if (const Text* t = o->get<Text>(); t && t->shown() && !t->text.empty()) {
                    ++texts;
                    const Canvas* c = t->canvas();
                    if (clearOfVehicle && c && c->object().name() == "Menu") {
                        // The text's letters, not its whole rectangle: about 0.6 of the size a letter.
                        const ScreenRect r = t->screenRect(s);
                        const float k = c->scaleFor(s);
                        const float w = std::min(r.w, 0.62f * t->fontSize * k * static_cast<float>(t->text.size()));
                        const ScreenRect ink{r.x + (r.w - w) / 2, r.y + (r.h - t->fontSize * k) / 2, w,
                                             t->fontSize * k};
                        EXPECT_FALSE(overlap(ink, vehicle)) << where << ": '" << t->text << "' covers the vehicle";
                    }
                }
            }
            if (std::string(state) != "countdown") {
                EXPECT_FALSE(controls.empty()) << where;
            }
            EXPECT_EQ(halves, expectHalves) << where << ": the half-screen controls shown";
            if (leftHanded && std::string(state) == "run")
                for (const char* name : {"Ateş", "Duraklat"}) {
                    const ScreenRect r = obj(name).get<Button>()->screenRect(s);
                    EXPECT_LT(r.x + r.w, s.safeRect().x + s.safeRect().w / 2)
                        << where << ": " << name << " on the left";
                }
            EXPECT_GT(texts, 0) << where;
        }
    }
};

TEST_F(Layout, every_screen_fits_a_desktop_window_and_a_phone_either_way) {
    eachScreen([this](const std::string& state) { check(state.c_str(), state == "start screen"); });
    engine->services().ads.forceReady(true);
    engine->services().ui.controls().click(obj("Restart"));
    frames(1);
    ASSERT_TRUE(engine->services().ads.showing());
    for (const UiScreen s : kScreens) {
        engine->services().ui.setScreen(s);
        const UiMeasures m = measureUi(*engine);
        EXPECT_EQ(m.texts, 2) << s.w << ": the advertisement card's two lines";
        EXPECT_GE(m.minTextCap, 9.0f) << s.w;
        EXPECT_EQ(m.outside, 0) << s.w;
    }
}

// Pictures that only show something (the hit flash at the edges, the pickups' glows, floating
// texts, backings) never take a tap from a control: on every screen, with every one of them shown
// over each control's centre, each control answers there exactly as without them. Only curtains
// and panels (images that block the pointer) and other controls keep a tap from a control, and
// the pause panel's and the exit question's curtains do keep it from the HUD's.
class Pointer : public Layout {
protected:
    // The feedback canvas's pictures at their strongest, the glows over (px, py); or all gone.
    void decorate(bool on, const UiScreen& s, float px = 0, float py = 0) {
        for (SceneObject* o : engine->scene().objects()) {
            Image* im = o->get<Image>();
            if (!im || !im->canvas() || im->canvas()->object().name() != "GeriBildirim") continue;
            if (o->name().rfind("Kenar", 0) == 0) {
                im->color.a = on ? 0.85f : 0.0f;
            } else {
                const float k = im->canvas()->scaleFor(s);
                const ScreenRect safe = s.safeRect();
                im->tallRect.reset();
                im->rect = UiRect{{0, 0}, {0.5f, 0.5f}, {(px - safe.x) / k, (safe.y + safe.h - py) / k}, {400, 400}};
                im->color.a = 0.85f;
                o->setActive(on);
            }
        }
    }
    void check(const char* state, const std::vector<std::string>& covered = {}) {
        for (const UiScreen s : kScreens) {
            const std::string where = std::string(state) + " at " + screenName(s);
            engine->services().ui.setScreen(s);
            int reached = 0;
            for (SceneObject* o : engine->scene().objects()) {
                const Button* b = o->activeInHierarchy() ? o->get<Button>() : nullptr;
                if (!b || !b->shown() || !b->interactable) continue;
                const ScreenRect r = b->screenRect(s);
                const float x = r.x + r.w / 2, y = r.y + r.h / 2;
                decorate(false, s);
                SceneObject* plain = engine->services().ui.controls().controlAt(s.w, s.h, x, y);
                decorate(true, s, x, y);
                SceneObject* picture = nullptr;
                SceneObject* shown = engine->services().ui.controls().controlAt(s.w, s.h, x, y, &picture);
                decorate(false, s);
                EXPECT_EQ(shown, plain) << where << ": " << o->name() << ": '" << (picture ? picture->name() : "")
                                        << "' takes its tap under the flash and the glows";
                const bool mustBeCovered = std::find(covered.begin(), covered.end(), o->name()) != covered.end();
                if (mustBeCovered) {
                    EXPECT_NE(shown, o) << where << ": " << o->name() << " answers through the curtain";
                } else if (shown != o) {
                    ADD_FAILURE() << where << ": " << o->name() << " is covered by '"
                                  << (picture ? picture->name() : "") << "'";
                } else {
                    ++reached;
                }
            }
            if (std::string(state) != "countdown") {
                EXPECT_GT(reached, 0) << where;
            }
        }
    }
};

TEST_F(Pointer, only_curtains_panels_and_controls_keep_a_tap_from_a_control_on_every_screen) {
    const std::vector<std::string> hud = {"Sol", "Sag", "Duraklat", "Ateş", "Uyarı"};
    std::vector<std::string> underQuestion = hud;
    for (const char* n : {"Devam", "Çıkış", "Ses", "Titreşim"}) underQuestion.push_back(n);
    eachScreen([&](const std::string& state) {
        if (state == "pause panel" || state == "countdown")
            check(state.c_str(), hud);
        else if (state == "exit question")
            check(state.c_str(), underQuestion);
        else
            check(state.c_str());
    });
}

// On the start screen the HUD's texts (the run clock, the score, with their plates) keep clear of
// the menu's (the title, the best total), as drawn, on a desktop window and on a phone either way;
// the clock and the score as long as a run makes them.
TEST_F(Layout, the_huds_texts_keep_clear_of_the_start_screens) {
    const auto font = FontAtlas::fromFile(FontAtlas::defaultFontPath());
    ASSERT_TRUE(font) << "the UI font";
    engine->services().prefs.setInt(game::keys::Rekor, 1780);
    frames(1);
    obj("Puan").get<Text>()->text = "888.88";
    obj("Puan2").get<Text>()->text = "88888";
    for (const UiScreen s : kScreens) {
        const std::string where = screenName(s);
        UiDrawList out;
        drawCanvases(engine->scene(), s, &*font, {}, out);
        // Each text's drawn extent: its plate and its letters.
        std::map<const Text*, ScreenRect> drawn;
        for (const UiQuad& q : out.quads) {
            const auto* t = dynamic_cast<const Text*>(q.element);
            if (!t) continue;
            auto [it, fresh] = drawn.try_emplace(t, ScreenRect{q.x0, q.y0, q.x1 - q.x0, q.y1 - q.y0});
            ScreenRect& r = it->second;
            if (!fresh) {
                const float x1 = std::max(r.x + r.w, q.x1), y1 = std::max(r.y + r.h, q.y1);
                r.x = std::min(r.x, q.x0), r.y = std::min(r.y, q.y0);
                r.w = x1 - r.x, r.h = y1 - r.y;
            }
        }
        int pairs = 0;
        for (auto& [a, ra] : drawn)
            for (auto& [b, rb] : drawn) {
                if (a->canvas()->object().name() != "HUD" || b->canvas()->object().name() != "Menu") continue;
                ++pairs;
                EXPECT_FALSE(overlap(ra, rb)) << where << ": '" << a->text << "' runs into '" << b->text << "'";
            }
        EXPECT_GT(pairs, 0) << where;
    }
}

// Left-handed, with steering by halves: the same rules on every screen, the fire and pause
// controls on the left, the halves shown during the run only. The choices apply in the frame
// after they are written (a settings switch writes them on the start screen or the pause panel),
// and taken back, everything is where it was.
TEST_F(Layout, left_handed_and_steering_by_halves_every_screen_keeps_the_same_rules) {
    std::vector<std::pair<std::string, ScreenRect>> before;
    for (SceneObject* o : engine->scene().objects())
        if (const auto* e = o->get<Image>()) before.push_back({o->name(), e->screenRect(kScreens[1])});
    engine->services().prefs.setInt(game::keys::SolEl, 1);
    engine->services().prefs.setInt(game::keys::YarımEkran, 1);
    leftHanded = halfScreen = true;
    eachScreen([this](const std::string& state) { check(state.c_str(), state == "start screen"); });
    engine->services().prefs.setInt(game::keys::SolEl, 0);
    frames(1);
    size_t i = 0;
    for (SceneObject* o : engine->scene().objects())
        if (const auto* e = o->get<Image>(); e && i < before.size() && before[i].first == o->name()) {
            const ScreenRect r = e->screenRect(kScreens[1]), b = before[i++].second;
            EXPECT_TRUE(r.x == b.x && r.y == b.y && r.w == b.w && r.h == b.h) << o->name() << " is back";
        }
    EXPECT_EQ(i, before.size());
}

TEST_F(Layout, the_restart_control_sits_right_under_the_results_panel) {
    obj("Results").get<Canvas>()->setEnabled(true);
    frames(300);
    for (const UiScreen s : kScreens) {
        const ScreenRect panel = obj("Results").children()[0]->get<Image>()->screenRect(s);
        const ScreenRect restart = obj("Restart").get<Button>()->screenRect(s);
        const float gap = restart.y - (panel.y + panel.h);
        EXPECT_GE(gap, 0.0f) << s.w << "x" << s.h << ": the restart control is under the panel";
        EXPECT_LE(gap, 24.0f) << s.w << "x" << s.h << ": right under it";
    }
}

// The settings panel (from the start screen and from the pause panel), how to play and the results
// with a new record, in either language: the same rules as every screen, and the texts over the 3D
// view (the new record's) on a backing.
TEST_F(Layout, the_settings_how_to_play_and_a_new_record_fit_in_either_language) {
    for (const char* language : {"tr", "en"}) {
        SetUp();
        engine->services().prefs.setString(game::keys::Dil, language);
        engine->services().prefs.setInt(game::keys::Rekor, 2);
        frames(1);
        const std::string in = std::string(" (") + language + ")";
        // Opens a screen, checks it, closes it.
        auto screen = [&](const char* open, const char* canvas, const char* close, const std::string& what) {
            engine->services().ui.controls().click(obj(open));
            frames(1);
            ASSERT_TRUE(obj(canvas).get<Canvas>()->live()) << what;
            check((what + in).c_str());
            engine->services().ui.controls().click(obj(close));
        };
        screen("Ayarlar", "AyarlarPaneli", "AyarlarKapat", "settings on the start screen");
        screen("NasılOynanır", "NasılOynanırEkranı", "NasılKapat", "how to play");
        engine->services().prefs.setInt(game::keys::Koruma, 1);  // no crash before the pause
        engine->services().ui.controls().click(obj("Start"));
        frames(60);
        engine->services().ui.controls().click(obj("Duraklat"));
        frames(1);
        screen("Ayarlar", "AyarlarPaneli", "AyarlarKapat", "settings on the pause panel");
        engine->services().ui.controls().click(obj("Devam"));
        frames(200);
        engine->services().prefs.setInt(game::keys::Koruma, 0);
        obj("HUD").get<game::Göstergeler>()->yols = 40.0f;  // a total that beats 2
        engine->services().prefs.setInt(game::keys::Yürü, 0);
        obj("Results").get<Canvas>()->setEnabled(true);
        frames(300);
        ASSERT_TRUE(obj("YeniRekor").get<Text>()->shown()) << in;
        ASSERT_TRUE(obj("Önceki").get<Text>()->shown()) << in;
        check(("results with a new record" + in).c_str());
        obj("İzleniyor").get<Canvas>()->setEnabled(true);  // as a playback shows it (no frame runs here)
        check(("the playback's word over the results" + in).c_str());
        obj("İzleniyor").get<Canvas>()->setEnabled(false);
        for (const char* name : {"YeniRekor", "Önceki"}) EXPECT_GE(obj(name).get<Text>()->backing.a, 0.9f) << name;
    }
}

// Where a board is reached: the start screen with GÜNÜN YOLU and SIRALAMA, the board screen full
// (ten rows of the longest names, the player's place, yesterday's winners) and the results of a
// day's run with GÖNDER and its words, in either language.
TEST_F(Layout, the_board_screen_and_the_send_control_fit_in_either_language) {
    for (const char* language : {"tr", "en"}) {
        SetUp();
        const std::string in = std::string(" (") + language + ")";
        engine->services().prefs.setString(game::keys::Dil, language);
        engine->services().prefs.setInt(game::keys::Rekor, 1780);
        BoardDesk& desk = engine->services().board;
        desk.setAvailable(true);
        frames(1);
        ASSERT_TRUE(obj("Sıralama").get<Button>()->shown()) << in;
        check(("start screen with the board" + in).c_str(), true);
        desk.day = "2027-01-03";
        desk.readStatus = BoardDesk::Status::sent;
        for (int i = 0; i < 10; ++i) {
            desk.today.push_back({i + 1, "ĞÜŞİÖÇ Wwwwwwwwww", 123456 - i, "r" + std::to_string(i)});
            if (i < 3) desk.yesterday.push_back({i + 1, "MMMMMMMMMMMMMMMM", 99999, "y"});
        }
        desk.place = 10;
        engine->services().ui.controls().click(obj("Sıralama"));
        frames(1);
        ASSERT_TRUE(obj("SıralamaEkranı").get<Canvas>()->live()) << in;
        check(("the board screen" + in).c_str());
        engine->services().ui.controls().click(obj("SıralamaKapat"));
        desk.setRunDay("2027-01-03");
        engine->services().ui.controls().click(obj("Start"));
        frames(60);
        engine->services().prefs.setInt(game::keys::Yürü, 0);
        obj("Results").get<Canvas>()->setEnabled(true);
        desk.sendStatus = BoardDesk::Status::queued;
        frames(300);
        ASSERT_TRUE(obj("Gönder").get<Button>()->shown()) << in;
        check(("results with the send control" + in).c_str());
        obj("AdGirişi").get<Canvas>()->setEnabled(true);
        engine->services().input.type("ĞÜŞİÖÇWWWWWWWWWW");
        frames(2);
        check(("the name entry" + in).c_str());
    }
}

// A device without vibration (a desktop, a browser without it) is offered no switch for it in the
// settings (from the start screen or the pause panel); the other controls keep their places and
// the player's stored choice is left as it is.
TEST_F(Layout, a_device_that_cannot_vibrate_shows_no_vibration_switch_and_the_rest_stay_put) {
    EngineDesc d;
    d.buildScenes = {kScene};
    Engine still(game::scriptRegistry(), d);
    still.services().input.setHasKeyboard(true);
    still.services().prefs.setInt(game::keys::TitreşimKapalı, 1);
    still.loadBuildScene(0);
    for (int i = 0; i < 3; ++i) still.frame(1.0f / 60.0f);
    ASSERT_TRUE(obj("Titreşim").activeInHierarchy()) << "the fixture's device vibrates";
    EXPECT_FALSE(still.scene().find("Titreşim")->activeInHierarchy());
    EXPECT_TRUE(still.scene().find("Ses")->activeInHierarchy());
    EXPECT_EQ(still.services().prefs.getInt(game::keys::TitreşimKapalı), 1);
    EXPECT_FALSE(still.services().device.vibrationOn()) << "the stored choice still holds";
    for (const UiScreen s : kScreens)
        for (const char* name : {"Ses", "SesDüzeyi", "Start", "Ayarlar"}) {
            const ScreenRect a = obj(name).get<Button>()->screenRect(s);
            const ScreenRect b = still.scene().find(name)->get<Button>()->screenRect(s);
            EXPECT_TRUE(a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h) << name << " at " << s.w << "x" << s.h;
        }
    still.services().ui.controls().click(*still.scene().find("Start"));
    for (int i = 0; i < 60; ++i) still.frame(1.0f / 60.0f);
    still.services().ui.controls().click(*still.scene().find("Duraklat"));
    still.frame(1.0f / 60.0f);
    ASSERT_TRUE(still.services().app.paused());
    still.services().ui.controls().click(*still.scene().find("Ayarlar"));
    still.frame(1.0f / 60.0f);
    EXPECT_TRUE(still.scene().find("Ses")->get<Button>()->shown())
        << "the settings' sound switch, from the pause panel";
    EXPECT_FALSE(still.scene().find("Titreşim")->activeInHierarchy()) << "and no vibration switch";
}

// sRGB relative luminance, for contrast ratios.
float luminance(Color c) {
    auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

// Texts straight over the 3D view (the HUD's, the start screen's, the floating ones, the new
// record's, the playback's word; not those on a control or a panel) carry a backing dark enough
// for 4.5:1 whatever shows behind, pure white included; the texts of the screens over the game
// (the settings, how to play) have their veil for a backing.
TEST_F(Layout, labels_over_the_3d_view_keep_a_contrast_of_4_5_to_1_over_anything) {
    int checked = 0;
    for (SceneObject* o : engine->scene().objects()) {
        const Text* t = o->get<Text>();
        if (!t || !t->canvas()) continue;
        const std::string canvas = t->canvas()->object().name();
        // The new record's words stand over the 3D view above the results' panel.
        const bool overView = canvas == "HUD" || canvas == "Menu" || canvas == "GeriBildirim" ||
                              canvas == "İzleniyor" || o->name() == "YeniRekor" || o->name() == "Önceki";
        const bool veiled = canvas == "AyarlarPaneli" || canvas == "NasılOynanırEkranı";
        if (!overView && !veiled) continue;
        bool onControl = false;
        for (SceneObject* p = o; p; p = p->parent()) onControl = onControl || p->get<Button>();
        if (onControl) continue;
        ++checked;
        const Color backing =
            veiled ? t->canvas()->object().children()[0]->get<Image>()->color : t->backing;  // its "Perde"
        ASSERT_GT(backing.a, 0.0f) << o->name() << " has no backing";
        const float behind = (1.0f - backing.a) * 1.0f + backing.a * luminance(backing);
        const float ratio = (luminance(t->color) + 0.05f) / (behind + 0.05f);
        EXPECT_GE(ratio, 4.5f) << o->name() << " '" << t->text << "'";
    }
    EXPECT_GE(checked, 8);
}

// Enter and Space press the shown screen's main control: BAŞLA, then (paused) DEVAM.
TEST_F(Layout, enter_starts_a_run_and_space_resumes_from_the_pause_panel) {
    engine->services().input.setKey(Key::Enter, true);
    frames(2);
    engine->services().input.setKey(Key::Enter, false);
    frames(1);
    EXPECT_EQ(engine->services().prefs.getInt(game::keys::Yürü), 1) << "Enter pressed BAŞLA";
    engine->services().ui.controls().click(obj("Duraklat"));
    frames(1);
    ASSERT_TRUE(engine->services().app.paused());
    engine->services().input.setKey(Key::Space, true);
    frames(2);
    engine->services().input.setKey(Key::Space, false);
    frames(1);
    EXPECT_TRUE(obj("Sayaç").activeInHierarchy()) << "Space pressed DEVAM: the countdown runs";
    EXPECT_TRUE(engine->services().app.paused()) << "and holds the game";
}

}  // namespace
}  // namespace zy::test
