// The table of timeline actions: the lines read before the scene loads stand at frame 0 only.
#include "app/session/timeline_actions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/session/timeline.h"
#include "platform/foundation/errors.h"

namespace zy::test {
namespace {

// A line that parses at frame 0 is refused at frame 1, saying why, for every action the session
// reads before the scene loads (a new one needs its example here).
TEST(TimelineActions, every_line_read_before_the_scene_loads_stands_at_frame_0_only) {
    const std::map<std::string, std::string> example = {
        {"seed", "seed 3"},
        {"startint", "startint Rekor 5"},
        {"startstr", "startstr Ad Yol Ustası"},
        {"device", "device touch noquit novibrate"},
        {"carry", "carry scale 1"},
        {"day", "day 2027-01-03"},
    };
    for (const app::TimelineAction& s : app::timelineActions()) {
        if (s.time != app::ActionTime::beforeLoad) continue;
        const auto it = example.find(s.name);
        ASSERT_NE(it, example.end()) << "no example line of '" << s.name << "'";
        EXPECT_EQ(app::parseTimeline("0 " + it->second + "\n", "t").size(), 1u) << it->second;
        try {
            app::parseTimeline("1 " + it->second + "\n", "t");
            ADD_FAILURE() << "1 " << it->second << " was taken";
        } catch (const InputError& e) {
            EXPECT_EQ(std::string(e.what()), "t:1: '" + s.name +
                                                 "' applies before the scene loads: write it at frame 0 "
                                                 "(in \"1 " +
                                                 it->second + "\")");
        }
    }
}

}  // namespace
}  // namespace zy::test
