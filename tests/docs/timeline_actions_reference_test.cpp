// docs/timeline.md describes the timeline's actions as their table (app/session/timeline_actions.h)
// does: its tables of actions, of the lines before the scene loads and of the board's lines are the
// table's rows, every action is named in one of them or in the recordings' text, and each row
// belongs to the action it names first; the timeline's fuzz target has every action's word.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/session/timeline_actions.h"
#include "tests/docs/markdown_tables.h"
#include "tests/support/run_sim.h"

namespace zy::test {
namespace {

const std::string kTimelineDoc = std::string(ZY_TEST_DATA) + "/../../docs/timeline.md";

// The action a usage names: its first word, after the frame ("0 seed N", "F watched N").
std::string actionOf(std::string usage) {
    if (usage.rfind("0 ", 0) == 0 || usage.rfind("F ", 0) == 0) usage.erase(0, 2);
    return usage.substr(0, usage.find(' '));
}

// The usages a row's first cell gives, one per part between " / " ("`blur` / `focus`").
std::vector<std::string> usages(const std::string& cell) {
    std::vector<std::string> out;
    for (size_t at = 0; at <= cell.size();) {
        size_t end = cell.find(" / ", at);
        if (end == std::string::npos) end = cell.size();
        const std::vector<std::string> b = backticked(cell.substr(at, end - at));
        if (!b.empty()) out.push_back(b.front());
        at = end + 3;
    }
    return out;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

TEST(Docs, the_timeline_references_tables_of_actions_are_the_actions_table) {
    const std::string doc = readFile(kTimelineDoc);
    struct Case {
        const char* header;
        app::ActionDocs where;
    } cases[] = {
        {"| action | arguments | what it does |", app::ActionDocs::actions},
        {"| line | what it does |", app::ActionDocs::beforeLoad},
        {"| line | what the game hears |", app::ActionDocs::board},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> want = app::actionDocRows(c.where);
        EXPECT_EQ(joined(tableLines(doc, c.header)), joined(want))
            << "docs/timeline.md's table \"" << c.header << "\" is not the actions' rows; they give:\n"
            << joined(want);
    }
    // What a recording holds beside its inputs is told in the recordings' text.
    for (const std::string& row : app::actionDocRows(app::ActionDocs::recordings)) {
        const std::string usage = backticked(row).front();
        EXPECT_NE(doc.find("`" + usage + "`"), std::string::npos) << "docs/timeline.md never writes `" << usage << "`";
    }
}

TEST(Docs, every_action_is_named_by_the_rows_and_each_row_by_its_own_action) {
    std::set<std::string> named, actions;
    for (const app::TimelineAction& s : app::timelineActions()) {
        actions.insert(s.name);
        for (const app::ActionDocRow& r : s.docs) {
            const std::vector<std::string> given = usages(r.cells.substr(0, r.cells.find(" | ")));
            ASSERT_FALSE(given.empty()) << s.name << " has a row naming no usage: " << r.cells;
            EXPECT_EQ(actionOf(given.front()), s.name) << "a row of " << s.name << " names another first: " << r.cells;
            for (const std::string& u : given) named.insert(actionOf(u));
        }
    }
    for (const std::string& a : actions) EXPECT_TRUE(named.count(a)) << "no row of the reference names " << a;
    // The timeline's fuzz target knows every action's word.
    const std::string dict = readFile(std::string(ZY_TEST_DATA) + "/../../fuzz/timeline.dict");
    for (const std::string& a : actions)
        EXPECT_NE(dict.find("\n\"" + a + "\"\n"), std::string::npos) << "fuzz/timeline.dict has no \"" << a << "\"";
    for (const std::string& n : named) EXPECT_TRUE(actions.count(n)) << "a row names '" << n << "', no action";
}

}  // namespace
}  // namespace zy::test
