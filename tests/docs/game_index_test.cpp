// docs/game.md lists every registered script class once, with the file that declares it.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "game/register_scripts.h"
#include "tests/support/run_sim.h"

namespace zy::test {
namespace {

// Checks the class index both ways. Lines opening with a bar and a backtick yield a class and a
// file; the file, read relative to the repository root, must hold the declaration's text, and the
// classes gathered must equal the registry's names, in whatever order.
TEST(Docs, the_game_index_lists_every_registered_class_with_the_file_that_declares_it) {
    const std::string root = std::string(ZY_TEST_DATA) + "/../..";
    std::istringstream doc(readFile(root + "/docs/game.md"));
    std::set<std::string> listed;
    for (std::string line; std::getline(doc, line);) {
        // | `Class` | `file` | what it does |
        if (line.rfind("| `", 0) != 0) continue;
        // In "| `Foo` | `g/foo.h` |" the name starts at 3, b is 6, c is 10 and d is 18.
        const size_t a = 3, b = line.find('`', a);
        const size_t c = line.find('`', b + 1), d = line.find('`', c + 1);
        ASSERT_TRUE(b != std::string::npos && d != std::string::npos) << line;
        const std::string cls = line.substr(a, b - a), file = line.substr(c + 1, d - c - 1);
        EXPECT_TRUE(listed.insert(cls).second) << cls << " is listed twice";
        const std::string text = readFile(root + "/" + file);
        // The space after the name keeps Foo from matching "struct FooBar", so a declaration needs
        // one there.
        EXPECT_TRUE(text.find("struct " + cls + " ") != std::string::npos ||
                    text.find("class " + cls + " ") != std::string::npos)
            << file << " does not declare " << cls;
    }
    const std::vector<std::string> names = game::scriptRegistry().names();
    EXPECT_EQ(listed, std::set<std::string>(names.begin(), names.end()));
}

}  // namespace
}  // namespace zy::test
