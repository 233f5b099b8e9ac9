// The examples of docs/timeline.md are what the simulator does: every `sh` block that starts with
// zirhli-sim is run as written (its timeline on standard input, in a folder of its own) and must
// give the block after it: ```output (stdout, exit 0), ```stderr (stderr, exit 2) or
// ```recording (the file its --record wrote, exit 0). In an expected block a line "..." stands for
// any lines, and a line ending in "..." for any line that begins with the rest.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_sim.h"

namespace zy::test {
namespace {

namespace fs = std::filesystem;

struct Block {
    std::string info;                // the fence's word: sh, output, stderr, recording
    std::vector<std::string> lines;  // its lines, without the fences
    int line = 0;                    // where it opens in the file, 1-based
};

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        while (!l.empty() && (l.back() == ' ' || l.back() == '\r')) l.pop_back();
        out.push_back(l);
    }
    return out;
}

std::vector<Block> fencedBlocks(const std::vector<std::string>& doc) {
    std::vector<Block> out;
    for (size_t i = 0; i < doc.size(); ++i) {
        if (doc[i].rfind("```", 0) != 0) continue;
        Block b;
        b.info = doc[i].substr(3);
        b.line = static_cast<int>(i + 1);
        for (++i; i < doc.size() && doc[i] != "```"; ++i) b.lines.push_back(doc[i]);
        out.push_back(b);
    }
    return out;
}

// Whether `got` is what `want` shows, with its "..." lines.
bool matches(const std::vector<std::string>& want, size_t w, const std::vector<std::string>& got, size_t g) {
    if (w == want.size()) return g == got.size();
    if (want[w] == "...") {
        for (size_t k = g; k <= got.size(); ++k)
            if (matches(want, w + 1, got, k)) return true;
        return false;
    }
    if (g == got.size()) return false;
    const std::string& line = want[w];
    const bool prefix = line.size() > 3 && line.compare(line.size() - 3, 3, "...") == 0;
    const bool same = prefix ? got[g].rfind(line.substr(0, line.size() - 3), 0) == 0 : got[g] == line;
    return same && matches(want, w + 1, got, g + 1);
}

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& l : v) s += l + "\n";
    return s;
}

// The example's command line: `[cd "$(mktemp -d)" && ]zirhli-sim ARGS --timeline - <<'EOF'`.
std::string command(const std::string& first, const std::string& sim, std::string& why) {
    std::string rest = first;
    const std::string cd = "cd \"$(mktemp -d)\" && ";
    if (rest.rfind(cd, 0) == 0) rest = rest.substr(cd.size());
    const std::string tail = " --timeline - <<'EOF'";
    if (rest.size() < tail.size() || rest.compare(rest.size() - tail.size(), tail.size(), tail) != 0) {
        why = "the command must end in" + tail;
        return {};
    }
    rest = rest.substr(0, rest.size() - tail.size());
    std::istringstream words(rest);
    std::string word, cmd;
    words >> word;  // zirhli-sim
    cmd = shellQuote(sim);
    while (words >> word) {
        cmd += ' ';
        cmd += shellQuote(word);
    }
    return cmd + " --timeline -";
}

TEST(Docs, the_timeline_references_examples_are_what_the_simulator_does) {
    const std::string path = std::string(ZY_TEST_DATA) + "/../../docs/timeline.md";
    std::ifstream in(path);
    ASSERT_TRUE(in) << "cannot read " << path;
    std::stringstream text;
    text << in.rdbuf();
    const std::vector<Block> blocks = fencedBlocks(lines(text.str()));
    int examples = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const Block& b = blocks[i];
        if (b.info != "sh" || b.lines.empty() || b.lines[0].find("zirhli-sim ") == std::string::npos) continue;
        const std::string where = "docs/timeline.md:" + std::to_string(b.line);
        ++examples;
        std::string why;
        const std::string cmd = command(b.lines[0], ZY_SIM_BINARY, why);
        ASSERT_FALSE(cmd.empty()) << where << ": " << why;
        ASSERT_EQ(b.lines.back(), "EOF") << where << ": the timeline ends with EOF";
        ASSERT_LT(i + 1, blocks.size()) << where << ": no block of what it gives follows";
        const Block& want = blocks[i + 1];
        const std::vector<std::string> timeline(b.lines.begin() + 1, b.lines.end() - 1);

        const fs::path dir =
            fs::temp_directory_path() / ("zy-doc-example-" + std::to_string(::getpid()) + "-" + std::to_string(b.line));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const SimResult r = runCommand("cd " + shellQuote(dir.string()) + " && " + cmd, joined(timeline));
        std::vector<std::string> got;
        if (want.info == "output") {
            EXPECT_EQ(r.code, 0) << where << "\n" << r.err;
            got = lines(r.out);
        } else if (want.info == "stderr") {
            EXPECT_EQ(r.code, 2) << where;
            got = lines(r.err);
        } else if (want.info == "recording") {
            EXPECT_EQ(r.code, 0) << where << "\n" << r.err;
            std::ifstream rec(dir / "run.tl");
            std::stringstream t;
            t << rec.rdbuf();
            got = lines(t.str());
        } else {
            ADD_FAILURE() << where << ": the block after an example is ```output, ```stderr or ```recording, not ```"
                          << want.info;
        }
        EXPECT_TRUE(matches(want.lines, 0, got, 0)) << where << ": expected\n"
                                                    << joined(want.lines) << "got\n"
                                                    << joined(got);
        fs::remove_all(dir);
    }
    EXPECT_GT(examples, 0) << "no example found: has the page's form changed?";
}

}  // namespace
}  // namespace zy::test
