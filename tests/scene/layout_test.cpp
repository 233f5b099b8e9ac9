// The shipped scene's on-screen layout where the engine places it, on a desktop window and on a
// phone held either way: every live control big enough for a thumb and on the screen, every
// text big enough to read, no two controls on top of each other, and the restart control right
// under the results panel. A control counts where a tap at its centre reaches it.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/common/keys.h"
#include "game/register_scripts.h"
#include "platform/engine/engine.h"
#include "platform/foundation/prefs.h"
#include "platform/ui/ui.h"

namespace zy::test {
namespace {

const std::string kScene = std::string(ZY_SCENE_DIR) + "/main.scene.json";

struct Screen {
    float w, h;
};
constexpr Screen kScreens[] = {{1280, 720}, {390, 844}, {844, 390}};

bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class Layout : public ::testing::Test {
protected:
    void SetUp() override {
        EngineDesc d;
        d.buildScenes = {kScene};
        d.keepLog = true;
        d.canQuit = true;  // the desktop's panel, with quit
        engine = std::make_unique<Engine>(game::scriptRegistry(), d);
        engine->input().setHasKeyboard(true);
        engine->loadBuildScene(0);
        frames(3);
    }
    std::unique_ptr<Engine> engine;
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(1.0f / 60.0f);
    }
    SceneObject& obj(const std::string& n) { return *engine->scene().find(n); }

    // Checks everything shown now; `state` names the screen in failures.
    void check(const char* state) {
        for (const Screen s : kScreens) {
            const std::string where =
                std::string(state) + " at " + std::to_string(int(s.w)) + "x" + std::to_string(int(s.h));
            std::vector<std::pair<const SceneObject*, ScreenRect>> controls;
            int texts = 0;
            for (SceneObject* o : engine->scene().objects()) {
                if (!o->activeInHierarchy()) continue;
                const Button* b = o->get<Button>();
                if (b && b->shown() && b->interactable) {
                    const ScreenRect r = b->screenRect(s.w, s.h);
                    // A control under another canvas's picture (the pause panel's veil) is not live.
                    if (engine->controls().controlAt(s.w, s.h, r.x + r.w / 2, r.y + r.h / 2) != o) continue;
                    EXPECT_GE(std::min(r.w, r.h), 48.0f) << where << ": " << o->name();
                    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= s.w && r.y + r.h <= s.h)
                        << where << ": " << o->name() << " runs off the screen";
                    for (auto& [other, rr] : controls)
                        EXPECT_FALSE(overlap(r, rr)) << where << ": " << o->name() << " over " << other->name();
                    controls.push_back({o, r});
                }
                if (const Text* t = o->get<Text>(); t && t->shown() && !t->text.empty()) {
                    ++texts;
                    const float k = t->canvas() ? t->canvas()->scaleFor(s.w, s.h) : 1.0f;
                    EXPECT_GE(t->fontSize * k, 12.0f) << where << ": " << o->name() << " '" << t->text << "'";
                    const ScreenRect r = t->screenRect(s.w, s.h);
                    const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
                    EXPECT_TRUE(cx > 0 && cx < s.w && cy > 0 && cy < s.h)
                        << where << ": " << o->name() << " off screen";
                }
            }
            EXPECT_FALSE(controls.empty()) << where;
            EXPECT_GT(texts, 0) << where;
        }
    }
};

TEST_F(Layout, every_screen_fits_a_desktop_window_and_a_phone_either_way) {
    engine->prefs().setInt(game::keys::Rekor, 1780);
    frames(1);
    check("start screen");
    engine->controls().click(obj("Start"));
    frames(60);
    check("run");
    engine->controls().click(obj("Duraklat"));
    frames(1);
    ASSERT_TRUE(engine->paused());
    check("pause panel");
    engine->controls().click(obj("Devam"));
    frames(1);
    obj("Results").get<Canvas>()->setEnabled(true);
    frames(300);  // every line of the results written
    check("results");
    for (const Screen s : kScreens) {
        const ScreenRect panel = obj("Results").children()[0]->get<Image>()->screenRect(s.w, s.h);
        const ScreenRect restart = obj("Restart").get<Button>()->screenRect(s.w, s.h);
        const float gap = restart.y - (panel.y + panel.h);
        EXPECT_GE(gap, 0.0f) << s.w << "x" << s.h << ": the restart control is under the panel";
        EXPECT_LE(gap, 24.0f) << s.w << "x" << s.h << ": right under it";
    }
}

}  // namespace
}  // namespace zy::test
