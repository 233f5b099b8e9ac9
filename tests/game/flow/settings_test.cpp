// The player's settings on the shipped scene: the panel and its switches, the language of every
// text, the volume, the calm camera, how to play, the new record and a playback's look. With every
// choice at its default the game is what it always was (the other suites check that); here, what
// each choice changes, and that the panel's screens keep the keys to themselves.
#include <gtest/gtest.h>

#include <map>

#include "app/session/session.h"
#include "app/session/timeline.h"
#include "game/common/keys.h"
#include "game/register_scripts.h"
#include "platform/engine/camera_shake.h"
#include "platform/engine/engine.h"
#include "platform/foundation/prefs.h"
#include "platform/ui/ui.h"
#include "tests/support/run_sim.h"
#include "tests/support/shipped_game.h"

namespace zy::test {
namespace {

namespace fs = std::filesystem;
const std::string kScene = std::string(ZY_SCENE_DIR) + "/main.scene.json";
constexpr float kDt = 1.0f / 60.0f;

struct Game : ShippedGame {
    explicit Game(bool keyboard = true) : ShippedGame(desc(), keyboard) { frames(2); }
    static EngineDesc desc() { return shippedDesc({}, true); }
    bool live(const std::string& canvas) { return obj(canvas).get<Canvas>()->live(); }
    // The text drawn on a control: its first text child's.
    std::string label(const std::string& n) {
        for (SceneObject* ch : obj(n).children())
            if (const Text* t = ch->get<Text>()) return t->text;
        return obj(n).get<Text>()->text;
    }
    // Every text of the scene, by object and component order.
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (SceneObject* o : engine.scene().objects())
            for (const auto& c : o->components())
                if (const auto* t = dynamic_cast<const Text*>(c.get())) out.push_back(t->text);
        return out;
    }
};

// Every keyed text shows its table entry in the chosen language, at once, and Turkish back again
// gives exactly the texts the scene started with.
TEST(Settings, every_text_follows_the_language_at_once_and_turkish_comes_back_exactly) {
    Game g;
    const std::vector<std::string> turkish = g.texts();
    const TextTable& table = *g.obj("Metinler").get<TextTable>();
    ASSERT_EQ(table.languages, (std::vector<std::string>{"tr", "en"}));
    int keyed = 0;
    for (SceneObject* o : g.engine.scene().objects())
        if (const Text* t = o->get<Text>(); t && !t->key.empty()) {
            ++keyed;
            EXPECT_EQ(t->text, *table.find("tr", t->key)) << o->name();
        }
    EXPECT_GT(keyed, 30) << "the menus, the HUD, the panels and the results are keyed";

    g.click("Ayarlar");
    g.click("Dil");
    EXPECT_EQ(g.engine.services().prefs.getString(game::keys::Dil), "en");
    for (SceneObject* o : g.engine.scene().objects())
        if (const Text* t = o->get<Text>(); t && !t->key.empty())
            EXPECT_EQ(t->text, *table.find("en", t->key)) << o->name();
    const struct {
        const char* control;
        const char* words;
    } shown[] = {{"Start", "START"},
                 {"Ses", "SOUND: ON"},
                 {"SesDüzeyi", "VOLUME: 100"},
                 {"Dil", "LANGUAGE: ENGLISH"},
                 {"SarsıntıKapalı", "CAMERA SHAKE: ON"},
                 {"AyarlarKapat", "CLOSE"},
                 {"Ayarlar", "SETTINGS"}};
    for (const auto& c : shown) EXPECT_EQ(g.label(c.control), c.words) << c.control;
    EXPECT_EQ(g.obj("RekorYazı").get<Text>()->text.rfind("BEST ", 0), 0u) << "a text a script makes follows too";

    g.click("Dil");
    EXPECT_EQ(g.engine.services().prefs.getString(game::keys::Dil), "tr");
    g.click("AyarlarKapat");
    EXPECT_EQ(g.texts(), turkish) << "every text as the scene began";
}

// The log and the store are the language's business nowhere: a whole autopilot run in English
// writes the same log and, but for "Dil", the same store as in Turkish.
TEST(Settings, the_log_and_the_store_are_the_same_in_either_language) {
    const fs::path dir = tempPath("settings-lang");
    fs::create_directories(dir);
    auto run = [&](const std::string& lang) {
        const fs::path prefs = dir / (lang + ".json");
        const SimResult r = runSim("--autopilot --frames 3000 --prefs " + shellQuote(prefs.string()),
                                   "0 startstr Dil " + lang + "\n2999 setstr Dil x\n");
        EXPECT_EQ(r.code, 0) << r.err;
        return std::make_pair(r.out, readFile(prefs));
    };
    const auto tr = run("tr"), en = run("en");
    EXPECT_FALSE(tr.first.empty());
    EXPECT_EQ(tr.first, en.first);
    EXPECT_EQ(tr.second, en.second);
    fs::remove_all(dir);
}

// Each switch writes its key, 1 on and 0 off, and its label says so at once.
TEST(Settings, each_switch_stores_its_choice_and_shows_it) {
    const struct {
        const char* control;
        const std::string& key;
        const char *off, *on;
    } cases[] = {
        {"SarsıntıKapalı", game::keys::SarsıntıKapalı, "SARSINTI: AÇIK", "SARSINTI: KAPALI"},
        {"SolEl", game::keys::SolEl, "SOL EL: KAPALI", "SOL EL: AÇIK"},
        {"YarımEkran", game::keys::YarımEkran, "YARIM EKRAN: KAPALI", "YARIM EKRAN: AÇIK"},
    };
    for (const auto& c : cases) {
        Game g;
        g.click("Ayarlar");
        EXPECT_EQ(g.label(c.control), c.off) << c.control;
        g.click(c.control);
        EXPECT_EQ(g.engine.services().prefs.getInt(c.key, -1), 1) << c.control;
        EXPECT_EQ(g.label(c.control), c.on) << c.control;
        g.click(c.control);
        EXPECT_EQ(g.engine.services().prefs.getInt(c.key, -1), 0) << c.control;
        EXPECT_EQ(g.label(c.control), c.off) << c.control;
    }
}

// The volume steps down 25 at a time and wraps; it reaches the mix at once, and a stored level
// out of range is read as the nearest end.
TEST(Settings, the_volume_steps_down_wraps_and_reaches_the_mix) {
    Game g;
    EXPECT_FLOAT_EQ(g.engine.services().sound.mix().volume, 1.0f) << "missing: full";
    g.click("Ayarlar");
    for (int level : {75, 50, 25, 0, 100, 75}) {
        g.click("SesDüzeyi");
        EXPECT_EQ(g.engine.services().prefs.getInt(game::keys::SesDüzeyi), level);
        EXPECT_FLOAT_EQ(g.engine.services().sound.mix().volume, static_cast<float>(level) / 100.0f);
        EXPECT_EQ(g.label("SesDüzeyi"), "SES DÜZEYİ: " + std::to_string(level));
    }
    for (auto [stored, level] : std::map<int, int>{{-40, 0}, {250, 100}, {60, 60}}) {
        Engine e(game::scriptRegistry(), Game::desc());
        e.services().prefs.setInt(game::keys::SesDüzeyi, stored);
        e.loadBuildScene(0);
        e.frame(kDt);
        EXPECT_FLOAT_EQ(e.services().sound.mix().volume, static_cast<float>(level) / 100.0f) << stored;
    }
}

// Calm, an explosion's stress still rises and falls but moves the camera not at all, and a hit's
// flash keeps to a thin strip at the edges; switched back, both are as the scene made them.
TEST(Settings, a_calm_camera_does_not_shake_and_keeps_the_flash_to_a_thin_edge) {
    auto shaken = [](bool calm) {
        Game g;
        g.engine.services().prefs.setInt(game::keys::SarsıntıKapalı, calm ? 1 : 0);
        g.click("Start");
        g.frames(60);
        CameraShake& shake = *g.obj("Camera").get<CameraShake>();
        shake.addStress(1.0f);
        g.frames(3);
        EXPECT_GT(shake.trauma(), 0.0f) << "the stress is taken either way";
        const Vec3 moved = shake.offset();
        const ScreenRect edge = g.obj("KenarÜst").get<Image>()->screenRect(g.engine.services().ui.screen());
        return std::make_pair(glm::length(moved), edge.y + edge.h);
    };
    const auto normal = shaken(false), calm = shaken(true);
    EXPECT_GT(normal.first, 0.0f) << "the camera shakes";
    EXPECT_EQ(calm.first, 0.0f) << "calm: not at all";
    EXPECT_GT(normal.second, 30.0f) << "the top strip reaches well into the screen";
    EXPECT_LE(calm.second, 14.0f) << "calm: a thin edge";

    Game g;  // switched back on and off: the scene's own settings again
    const CameraShake& shake = *g.obj("Camera").get<CameraShake>();
    const Vec3 own = shake.maxTranslation;
    g.engine.services().prefs.setInt(game::keys::SarsıntıKapalı, 1);
    g.frames(1);
    EXPECT_EQ(shake.maxTranslation, Vec3(0.0f));
    g.engine.services().prefs.setInt(game::keys::SarsıntıKapalı, 0);
    g.frames(1);
    EXPECT_EQ(shake.maxTranslation, own);
}

// The settings and how to play cover what is under them and keep Escape and P: on the start
// screen Escape closes them (it does not quit), on the pause panel it closes them (the run does
// not resume); Enter presses their close control, not BAŞLA under it.
TEST(Settings, the_panels_keep_the_keys_and_cover_the_screen_under_them) {
    const struct {
        const char *open, *canvas;
    } screens[] = {{"Ayarlar", "AyarlarPaneli"}, {"NasılOynanır", "NasılOynanırEkranı"}};
    for (const auto& s : screens) {
        Game g;
        g.click(s.open);
        ASSERT_TRUE(g.live(s.canvas)) << s.open;
        g.tap(Key::Enter);
        EXPECT_FALSE(g.live(s.canvas)) << s.open << ": Enter closes it";
        EXPECT_EQ(g.engine.services().prefs.getInt(game::keys::Yürü), 0) << s.open << ": and does not start a run";
        g.click(s.open);
        g.tap(Key::Escape);
        EXPECT_FALSE(g.live(s.canvas)) << s.open;
        EXPECT_FALSE(g.engine.services().app.quitRequested()) << s.open << ": Escape closed it, it did not quit";
    }
    Game g;
    g.click("Start");
    g.frames(30);
    g.click("Duraklat");
    ASSERT_TRUE(g.engine.services().app.paused());
    g.click("Ayarlar");
    ASSERT_TRUE(g.live("AyarlarPaneli")) << "the settings open from the pause panel too";
    g.tap(Key::P);
    EXPECT_FALSE(g.live("AyarlarPaneli"));
    EXPECT_FALSE(g.obj("Sayaç").activeInHierarchy()) << "P closed the settings; no countdown began";
    EXPECT_TRUE(g.engine.services().app.paused());
}

// How to play shows the controls of the device in use.
TEST(Settings, how_to_play_shows_the_keys_or_the_on_screen_controls) {
    for (bool keyboard : {true, false}) {
        Game g(keyboard);
        g.click("NasılOynanır");
        EXPECT_EQ(g.obj("Yön").get<Text>()->text, keyboard ? "← → : yön" : "Oklara basılı tut: yön");
        EXPECT_EQ(g.obj("AteşSatırı").get<Text>()->key, keyboard ? "nasıl.ateş.klavye" : "nasıl.ateş.dokunma");
    }
}

// A new best says so on the results, with the best before it (none the first time) and a sound of
// its own; a total that does not beat it says nothing.
TEST(Settings, a_new_record_says_so_with_the_best_before_it) {
    const struct {
        int stored;
        const char *word, *previous;
    } cases[] = {{2, "YENİ REKOR!", "ÖNCEKİ: 2"}, {0, "YENİ REKOR!", ""}, {1000, "", ""}};
    for (const auto& c : cases) {
        // Shielded for a few seconds, then a crash: a total of 4, its results settled by frame 620.
        std::string tl = "0 startint Rekor " + std::to_string(c.stored) +
                         "\n0 setint Koruma 1\n10 click Start\n300 setint Koruma 0\n300 call tankfbx.SürüsYap.Çarpma\n"
                         "699 print label:YeniRekor\n699 print label:Önceki\n699 print int:Rekor\n";
        for (int f = 560; f < 700; f += 4) tl += std::to_string(f) + " print YeniRekor.audio.playing\n";
        const SimResult r = runSim("--frames 700 --quiet", tl);
        ASSERT_EQ(r.code, 0) << r.err;
        const std::string rekor = std::to_string(c.stored > 4 ? c.stored : 4);
        EXPECT_NE(r.out.find(std::string("label:YeniRekor = ") + c.word + "\nlabel:Önceki = " + c.previous +
                             "\nint:Rekor = " + rekor + "\n"),
                  std::string::npos)
            << c.stored << "\n"
            << r.out;
        EXPECT_EQ(r.out.find("playing = true") != std::string::npos, c.word[0] != 0)
            << c.stored << ": its sound plays with it, and only then";
    }
}

// The first start takes the system's language when it is Turkish or English, and only then.
TEST(Settings, the_first_start_follows_the_systems_language) {
    const struct {
        const char *locale, *language;
    } cases[] = {{"en_GB.UTF-8", "en"}, {"en-US", "en"}, {"tr_TR.UTF-8", "tr"}, {"TR", "tr"},
                 {"de_DE.UTF-8", ""},   {"C.UTF-8", ""}, {"POSIX", ""},         {"", ""},
                 {"english", ""}};
    for (const auto& c : cases) EXPECT_EQ(app::languageOf(c.locale), c.language) << c.locale;

    for (const char* stored : {"", "tr"}) {
        app::SessionDesc d;
        d.buildScenes = {kScene};
        d.systemLanguage = "en";
        if (*stored) d.timeline = app::parseTimeline(std::string("0 startstr Dil ") + stored + "\n", "t");
        app::Session s(std::move(d));
        s.start();
        s.frame();
        EXPECT_EQ(s.engine().services().prefs.getString(game::keys::Dil), *stored ? stored : "en")
            << "a stored choice is kept";
        EXPECT_EQ(s.engine().scene().find("Start")->children()[0]->get<Text>()->text, *stored ? "BAŞLA" : "START");
    }
}

}  // namespace
}  // namespace zy::test

namespace zy::test {
namespace {

// Watching looks like watching: throughout a playback "TEKRAR" shows and the steering, fire and
// pause controls are not drawn (their controls stay, for the recording's taps); the game itself, before
// and after, shows them as ever.
TEST(Settings, a_playback_says_tekrar_and_does_not_draw_the_steering_and_fire_controls) {
    const fs::path dir = tempPath("settings-watch");
    fs::create_directories(dir);
    const std::string prefs = shellQuote((dir / "p.json").string());
    ASSERT_EQ(runSim("--frames 700 --quiet --prefs " + prefs, "10 click Start\n300 set tankfbx.SürüsYap.Can 0\n").code,
              0);
    const SimResult r = runSim(
        "--frames 60 --quiet --prefs " + prefs,
        "1 print label:İzleniyor\n5 click İzle\n"
        "40 print watching\n40 print label:İzleniyor\n40 print rect:Sag\n40 print rect:Ateş\n40 print rect:Duraklat\n"
        "40 print Sag.button.enabled\n");
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<std::string> a;
    for (size_t at = 0, nl; (nl = r.out.find('\n', at)) != std::string::npos; at = nl + 1)
        a.push_back(r.out.substr(at, nl - at));
    ASSERT_EQ(a.size(), 7u) << r.out;
    EXPECT_EQ(a[0], "label:İzleniyor = ") << "not while the game is itself";
    EXPECT_EQ(a[1], "watching = true");
    EXPECT_EQ(a[2], "label:İzleniyor = TEKRAR");
    for (int i : {3, 4, 5}) EXPECT_EQ(a[i].substr(a[i].size() - 4), " 0 0") << a[i] << ": drawn at no size";
    EXPECT_EQ(a[6], "Sag.button.enabled = true") << "the control itself is there";
    fs::remove_all(dir);
}

// A playback skips the pauses the recorded run made: the run's pause and its countdown go by
// within a frame of the player's, so the playback never shows the pause panel.
TEST(Settings, a_playback_skips_the_recorded_pauses) {
    const fs::path dir = tempPath("settings-watch-pause");
    fs::create_directories(dir);
    const std::string prefs = shellQuote((dir / "p.json").string());
    ASSERT_EQ(runSim("--frames 1400 --quiet --prefs " + prefs,
                     "10 click Start\n100 click Duraklat\n400 click Devam\n700 set tankfbx.SürüsYap.Can 0\n")
                  .code,
              0);
    std::string timeline = "5 click İzle\n";
    for (int f = 20; f <= 400; f += 20) timeline += std::to_string(f) + " print paused\n";
    timeline += "400 print watching\n";
    const SimResult r = runSim("--frames 401 --quiet --prefs " + prefs, timeline);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.find("paused = true"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("watching = false"), std::string::npos) << "the run watched to its end sooner: " << r.out;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace zy::test
