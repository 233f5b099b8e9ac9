// The restart: only with a ready advertisement; it stops the ambience, shows the advertisement,
// puts up the loading canvas and reloads the scene, and the preferences store carries over.
#include "game/flow/restart.h"

#include "game/common/keys.h"
#include "game/hud/gauges.h"
#include "platform/audio/audio.h"
#include "platform/foundation/prefs.h"
#include "platform/services/ads.h"
#include "tests/support/game_fixture.h"

namespace zy::test {
namespace {

// Puts the restart script of the rig scene through presses with and without a ready advertisement,
// and checks what each press leaves in the audio, the canvases, the preferences store and the
// count of scene loads. A test makes the advertisement ready by waiting or by forcing it, then
// presses by running the hook or by clicking the control. The reload waits for the end of the
// frame, so checks made before the next frames call see the old scene and those after it see the
// new one.
class RestartTest : public GameTest {
protected:
    void SetUp() override {
        load(rig());
        reset().sonuç = obj("Results");
        // It also serves as a marker: a blocked press leaves this canvas on, while a reloaded
        // scene has it off again.
        get<Canvas>("Results").setEnabled(true);  // the run is over
    }
    game::Reset& reset() { return get<game::Reset>("Reset"); }
    // No frame passes in here, so a test can look at the state between the press and the reload.
    void resetle() {
        game::Reset& r = reset();
        engine.runHook(r, "Resetle", [&] { r.Resetle(); });
    }
};

TEST_F(RestartTest, every_scene_load_initialises_the_service_with_the_builds_identifier) {
    EXPECT_TRUE(engine.services().ads.initialised());
    EXPECT_EQ(engine.services().ads.gameId().size(), 7u);
    EXPECT_EQ(engine.services().ads.gameId().find_first_not_of("0123456789"), std::string::npos);
    EXPECT_FALSE(engine.services().ads.testMode());
    // The script's own field is read by name through its class info and compared with what the
    // service was given, so no identifier is written out here.
    EXPECT_EQ(obj("Reset").get<game::Reset>()->classInfo().field("reklamıd")->print(reset()),
              engine.services().ads.gameId());
}

TEST_F(RestartTest, a_press_without_a_ready_advertisement_changes_nothing) {
    frames(10);
    ASSERT_FALSE(engine.services().ads.isReady("video"));
    // Setting up has already loaded a scene, so loads are compared with this baseline and not with
    // a fixed number.
    const int loads = engine.sceneLoads();
    resetle();
    engine.services().ui.controls().click(obj("Restart"));
    frames(2);
    EXPECT_EQ(engine.sceneLoads(), loads);
    EXPECT_TRUE(get<AudioSource>("Ambiyans").isPlaying());
    EXPECT_FALSE(get<Canvas>("Loading").enabled());
    EXPECT_EQ(engine.services().ads.showCount(), 0);
    EXPECT_TRUE(get<Canvas>("Results").enabled());
    EXPECT_EQ(get<Text>("tanktext").text, "-") << "the count-up goes on at its own pace";
}

TEST_F(RestartTest, a_press_with_a_ready_advertisement_shows_it_and_reloads_keeping_the_record) {
    // 321 is above anything this run's 75 can reach, so the stored record must come through
    // unchanged.
    engine.services().prefs.setInt(game::keys::Rekor, 321);
    get<game::Göstergeler>("HUD").tanks = 75;
    frames(130);  // the first video is ready 2 s after the scene loaded
    ASSERT_TRUE(engine.services().ads.isReady("video"));
    const int loads = engine.sceneLoads();
    resetle();
    EXPECT_FALSE(get<AudioSource>("Ambiyans").isPlaying());
    EXPECT_TRUE(get<Canvas>("Loading").enabled());
    EXPECT_EQ(engine.services().ads.showCount(), 1);
    frames(1);  // the reload happens at the end of the frame
    EXPECT_EQ(engine.sceneLoads(), loads + 1);
    EXPECT_EQ(engine.services().prefs.getInt(game::keys::Rekor), 321);
    EXPECT_EQ(engine.services().prefs.getInt(game::keys::Yürü), 0);
    EXPECT_FLOAT_EQ(get<game::Göstergeler>("HUD").tanks, 0) << "a fresh scene";
    // These three are the reverse of what held just before the frame, which shows that they belong
    // to the newly loaded scene.
    EXPECT_FALSE(get<Canvas>("Results").enabled());
    EXPECT_FALSE(get<Canvas>("Loading").enabled());
    EXPECT_TRUE(get<AudioSource>("Ambiyans").isPlaying());
    EXPECT_TRUE(errors().empty()) << errors()[0];
}

TEST_F(RestartTest, a_press_early_in_the_count_up_stores_the_record_before_the_reload) {
    engine.services().prefs.setInt(game::keys::Rekor, 50);
    get<game::Göstergeler>("HUD").tanks = 75;
    // Waiting for the first video would let the count-up run on, so readiness is forced to press
    // early in it.
    engine.services().ads.forceReady(true);
    frames(6);  // 0.1 s of the count-up: only the barriers are out
    ASSERT_EQ(get<Text>("tanktext").text, "-");
    resetle();
    EXPECT_EQ(get<Text>("tanktext").text, "50 x 1 : 75");
    EXPECT_EQ(get<Text>("gptext").text, "TOTAL : 75");
    // No frame has passed since the press, so the press itself stored 75 over the old 50; the
    // reload had no part in it.
    EXPECT_EQ(engine.services().prefs.getInt(game::keys::Rekor), 75);
    frames(1);
    EXPECT_EQ(engine.services().prefs.getInt(game::keys::Rekor), 75) << "kept across the reload";
    EXPECT_TRUE(errors().empty()) << errors()[0];
}

TEST_F(RestartTest, the_restart_control_reaches_Resetle) {
    frames(130);
    const int loads = engine.sceneLoads();
    engine.services().ui.controls().click(obj("Restart"));
    frames(1);
    EXPECT_EQ(engine.sceneLoads(), loads + 1);
}

}  // namespace
}  // namespace zy::test
