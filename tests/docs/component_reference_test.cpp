// The references of the components say what the kinds' tables hold: docs/timeline.md's table of
// component probes lists, for each kind's probe word, `enabled` and every property a probe reads;
// scene/README.md's table of components has a row for each kind naming every key it reads.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/loader/scene_loader.h"
#include "tests/docs/markdown_tables.h"
#include "tests/support/run_sim.h"

namespace zy::test {
namespace {

// Both tests walk engineComponentKinds() and hold each kind's property table against a Markdown
// table in the repository's pages. The first gathers printable properties under their probe word
// and demands equal maps, so a missing entry and a surplus one both fail. The second looks up a
// row for each kind and crosses it off, so whatever is left at the end describes no registered
// kind.
const std::string kDocs = std::string(ZY_TEST_DATA) + "/../..";

TEST(Docs, the_component_probes_in_the_timeline_reference_are_what_the_kinds_print) {
    // Keyed by probe word, not by kind name: kinds that share a word pool their properties.
    std::map<std::string, std::set<std::string>> want, listed;
    const ComponentKinds& kinds = engineComponentKinds();
    for (const std::string& name : kinds.names()) {
        const ComponentKind& k = *kinds.find(name);
        want[k.probeName()].insert("enabled");
        for (const ComponentProperty& p : k.properties())
            if (p.print) want[k.probeName()].insert(p.name);
    }
    const auto rows = table(readFile(kDocs + "/docs/timeline.md"), "| component | properties |");
    ASSERT_FALSE(rows.empty()) << "docs/timeline.md has no table \"| component | properties |\"";
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 2u);
        // A row may name several words, and each gets the whole list: `a`, `b` beside `x` gives
        // a:{x} and b:{x}.
        for (const std::string& word : backticked(row[0]))
            for (const std::string& p : backticked(row[1])) listed[word].insert(p);
    }
    std::string rowsWanted;
    for (auto& [word, props] : want) {
        rowsWanted += "| `" + word + "` |";
        for (const std::string& p : props) rowsWanted += " `" + p + "`,";
        rowsWanted += "\n";
    }
    EXPECT_EQ(listed, want) << "the kinds' tables give:\n" << rowsWanted;
}

TEST(Docs, the_scene_formats_table_of_components_names_every_key_each_kind_reads) {
    const ComponentKinds& kinds = engineComponentKinds();
    std::map<std::string, std::string> rowOf;
    // Cells keep the blanks beside their bars, so " Foo " is cut to "Foo"; the type must stand
    // there without backticks.
    for (const auto& row : table(readFile(kDocs + "/scene/README.md"), "| type | keys (defaults) |"))
        if (row.size() == 2) rowOf[row[0].substr(1, row[0].size() - 2)] = row[1];
    for (const std::string& name : kinds.names()) {
        ASSERT_TRUE(rowOf.count(name)) << "scene/README.md has no row for " << name;
        for (const ComponentProperty& p : kinds.find(name)->properties()) {
            if (!p.read) continue;
            // A plain substring search: a key "size" is also satisfied by "fontsize".
            EXPECT_NE(rowOf[name].find(p.name), std::string::npos)
                << "scene/README.md's row of " << name << " does not name \"" << p.name << "\"";
        }
        rowOf.erase(name);
    }
    for (auto& [type, row] : rowOf) ADD_FAILURE() << "scene/README.md describes a kind no layer registers: " << type;
}

}  // namespace
}  // namespace zy::test
