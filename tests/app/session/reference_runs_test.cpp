// The reference runs: recordings kept under tests/data/runs/ that must replay, under the rules
// version they name, to exactly the end they record. One that moves while the version stays is a
// change of how the game plays that would break every kept best run of that version.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/session/build_id.h"
#include "app/session/run_check.h"
#include "tests/support/run_sim.h"

namespace zy::test {
namespace {

namespace fs = std::filesystem;

TEST(ReferenceRuns, every_reference_run_replays_to_its_recorded_end_under_this_rules_version) {
    const fs::path dir = fs::path(ZY_TEST_DATA) / "runs";
    int seen = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".tl") continue;
        ++seen;
        const std::string name = "tests/data/runs/" + entry.path().filename().string();
        const app::RunCheck c = app::checkRun(readFile(entry.path()));
        const std::string fix =
            "\nIf the game is meant to play differently now, raise kRulesVersion in app/session/rules_version.h "
            "and record the reference runs again (tools/record-reference-runs.sh); if not, the change that moved "
            "it breaks every kept best run.";
        EXPECT_EQ(c.rules, std::to_string(app::kRulesVersion))
            << name << " was recorded under rules " << c.rules << ": record the reference runs again" << fix;
        EXPECT_TRUE(c.replays) << name << ": " << c.reason << fix;
        EXPECT_GT(c.total, 0) << name << ": its results counted nothing";
    }
    EXPECT_GT(seen, 0) << "no reference runs in " << dir;
}

}  // namespace
}  // namespace zy::test
