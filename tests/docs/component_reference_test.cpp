// The references of the components say what the kinds' tables hold: docs/timeline.md's table of
// component probes lists, for each kind's probe word, `enabled` and every property a probe reads;
// scene/README.md's table of components has a row for each kind naming every key it reads.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/loader/scene_loader.h"
#include "tests/support/run_sim.h"

namespace zy::test {
namespace {

std::vector<std::string> cells(const std::string& row) {
    std::vector<std::string> out;
    std::string cur;
    for (size_t i = 1; i < row.size(); ++i) {
        if (row[i] == '|' && row[i - 1] != '\\') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += row[i];
        }
    }
    return out;
}

std::vector<std::string> backticked(const std::string& text) {
    std::vector<std::string> out;
    for (size_t a = text.find('`'); a != std::string::npos; a = text.find('`', a)) {
        const size_t b = text.find('`', a + 1);
        if (b == std::string::npos) break;
        out.push_back(text.substr(a + 1, b - a - 1));
        a = b + 1;
    }
    return out;
}

// The rows of the Markdown table whose header row is `header`, split into cells.
std::vector<std::vector<std::string>> table(const std::string& doc, const std::string& header) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(doc);
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line == header) {
            inside = true;
            std::getline(in, line);  // |---|---|
            continue;
        }
        if (!inside) continue;
        if (line.rfind('|', 0) != 0) break;
        rows.push_back(cells(line));
    }
    return rows;
}

const std::string kDocs = std::string(ZY_TEST_DATA) + "/../..";

TEST(Docs, the_component_probes_in_the_timeline_reference_are_what_the_kinds_print) {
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
    for (const auto& row : table(readFile(kDocs + "/scene/README.md"), "| type | keys (defaults) |"))
        if (row.size() == 2) rowOf[row[0].substr(1, row[0].size() - 2)] = row[1];
    for (const std::string& name : kinds.names()) {
        ASSERT_TRUE(rowOf.count(name)) << "scene/README.md has no row for " << name;
        for (const ComponentProperty& p : kinds.find(name)->properties()) {
            if (!p.read) continue;
            EXPECT_NE(rowOf[name].find(p.name), std::string::npos)
                << "scene/README.md's row of " << name << " does not name \"" << p.name << "\"";
        }
        rowOf.erase(name);
    }
    for (auto& [type, row] : rowOf) ADD_FAILURE() << "scene/README.md describes a kind no layer registers: " << type;
}

}  // namespace
}  // namespace zy::test
