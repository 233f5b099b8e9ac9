// The whole game is deterministic: the shipped scene played by the autopilot for two minutes of
// frames gives, run after run, the same log and the same final state; another seed does not.
#include <gtest/gtest.h>

#include <sstream>

#include "app/session/probe.h"
#include "app/session/session.h"

namespace zy::test {
namespace {

struct Outcome {
    std::string log;    // every log line
    std::string state;  // the final state's digest
};

Outcome play(uint64_t seed) {
    app::SessionDesc d;
    d.buildScenes = {app::defaultScenePath()};
    d.seed = seed;
    d.autopilot = true;
    d.realFrameTimes = true;
    std::ostringstream log;
    d.out = &log;
    app::Session s(d);
    s.start();
    // Frames of uneven length, as a real screen gives them.
    for (int f = 0; f < 60 * 120; ++f) s.frame(f % 7 == 0 ? 0.031f : f % 3 == 0 ? 0.0125f : 1.0f / 60);
    return {log.str(), app::stateDigest(s.engine())};
}

TEST(WholeGame, the_autopilot_plays_the_same_game_twice_and_another_seed_plays_another) {
    const Outcome a = play(1), b = play(1), c = play(2);
    EXPECT_FALSE(a.log.empty()) << "the log says what happened";
    EXPECT_EQ(a.log, b.log);
    EXPECT_EQ(a.state, b.state);
    EXPECT_NE(a.state, c.state) << "the seed drives the road";
}

}  // namespace
}  // namespace zy::test
