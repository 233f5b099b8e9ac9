// The autopilot plays the shipped scene through several runs and restarts: nothing fails, and
// every reload leaves the scene and the engine's queues as the first load did (no growth).
#include <gtest/gtest.h>

#include "app/session/session.h"
#include "game/common/keys.h"
#include "game/register_scripts.h"
#include "game/vehicle/vehicle.h"
#include "platform/foundation/prefs.h"
#include "tests/support/run_sim.h"

namespace zy::test {
namespace {

// Counts taken at one moment. The test compares them one by one, so a failure names the count that
// changed and the load it changed at.
struct Footprint {
    size_t objects, scripts, calls, bodies, colliders;
    bool operator==(const Footprint&) const = default;
};

Footprint footprint(Engine& e) {
    return {e.scene().objects().size(), e.scene().scripts().size(), e.pendingCalls(), e.physics().bodyCount(),
            e.physics().colliderCount()};
}

TEST(Autopilot, plays_run_after_run_with_restarts_and_nothing_grows) {
    app::SessionDesc d;
    d.buildScenes = {app::defaultScenePath()};
    d.autopilot = true;
    app::Session session(d);
    Engine& engine = session.engine();
    std::vector<std::string> errors;
    // Added before start(), so errors logged during the first load count too. At most five lines
    // are kept, so an error repeated in each frame cannot pile up.
    engine.services().log.addSink([&](const std::string& l) {
        if (l.rfind("error:", 0) == 0 && errors.size() < 5) errors.push_back(l);
    });
    session.start();

    const int runs = 4;
    std::vector<Footprint> atLoad{footprint(engine)};
    int load = engine.sceneLoads();
    int runFrames = 0, started = 0;
    // The limit is 14400 frames, four minutes at 60 a second. A pilot that gets stuck therefore
    // ends in the failed restart count below, not in a hang. The first load is no restart, hence
    // the minus one.
    for (int f = 0; f < 60 * 60 * 4 && engine.sceneLoads() - 1 < runs; ++f) {
        // A run the pilot survives is ended after 30 s (health 0 until the run flag drops), so
        // the test sees several of them.
        if (runFrames >= 60 * 30 && engine.services().prefs.getInt(game::keys::Yürü) == 1)
            engine.scene().find("tankfbx")->get<game::SürüsYap>()->Can = 0;
        session.frame();
        // A reload happens inside frame(), so the counts are taken right after the frame that
        // loaded. Setting runFrames back to 0 lets the next run count as a new one.
        if (engine.sceneLoads() != load) {
            load = engine.sceneLoads();
            atLoad.push_back(footprint(engine));
            runFrames = 0;
        }
        // started goes up on the first running frame since a load, so by at most one per load.
        if (engine.services().prefs.getInt(game::keys::Yürü) == 1) {
            if (runFrames == 0) ++started;
            ++runFrames;
        }
    }
    EXPECT_EQ(engine.sceneLoads() - 1, runs) << "restarts done";
    EXPECT_GE(started, runs) << "the pilot pressed start after each load";
    for (size_t i = 1; i < atLoad.size(); ++i) {
        EXPECT_EQ(atLoad[i].objects, atLoad[0].objects) << "load " << i;
        EXPECT_EQ(atLoad[i].scripts, atLoad[0].scripts) << "load " << i;
        EXPECT_EQ(atLoad[i].calls, atLoad[0].calls) << "load " << i;
        EXPECT_EQ(atLoad[i].bodies, atLoad[0].bodies) << "load " << i;
        EXPECT_EQ(atLoad[i].colliders, atLoad[0].colliders) << "load " << i;
    }
    // A fixed ceiling besides the comparison: a queue already too long at the first load would
    // match itself at each reload.
    EXPECT_LT(engine.pendingCalls(), 100u);
    // The message is built only when the check fails, so errors[0] exists by then.
    EXPECT_TRUE(errors.empty()) << errors[0];
}

}  // namespace
}  // namespace zy::test

namespace zy::test {
namespace {

TEST(Autopilot, the_simulator_flag_starts_a_run_and_plays_it) {
    const SimResult r = runSim("--autopilot --frames 2400 --quiet",
                               "0 print Start.active\n"
                               "2399 print Start.active\n"
                               "2399 print int:Yürü\n"
                               "2399 print tankfbx.SürüsYap.Can\n");
    ASSERT_EQ(r.code, 0) << r.err;
    // Compared up to the health line, whose value depends on how the run went. The next check asks
    // only that the line was printed.
    EXPECT_EQ(r.out.substr(0, r.out.find("tankfbx")), "Start.active = true\nStart.active = false\nint:Yürü = 1\n");
    EXPECT_NE(r.out.find("tankfbx.SürüsYap.Can = "), std::string::npos);
}

}  // namespace
}  // namespace zy::test
