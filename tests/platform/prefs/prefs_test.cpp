// The preferences store: memory reads, durable writes, corrupt files set aside.
#include "platform/prefs/prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/recorder.h"

namespace zy::test {
namespace {

namespace fs = std::filesystem;

// Each test works in its own scratch directory, named after the process id and the running test,
// so tests running side by side do not share files. The directory is removed before and after each
// test but not created, so a store's first write has to make it unless the test has done so. The
// tests write through one store, then look at the disk through a second store or a raw read of the
// file.
class PrefsTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("zy-prefs-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string file = (dir / "prefs.json").string();
    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override { fs::remove_all(dir); }
    // A missing file reads as an empty string, so a comparison with expected content fails instead
    // of throwing.
    static std::string read(const std::string& p) {
        std::ifstream in(p);
        std::stringstream b;
        b << in.rdbuf();
        return b.str();
    }
};

TEST_F(PrefsTest, missing_keys_read_as_zero_or_empty_or_the_fallback) {
    Prefs p(file);
    EXPECT_EQ(p.getInt("Rekor"), 0);
    EXPECT_EQ(p.getInt("Rekor", 9), 9);
    EXPECT_EQ(p.getString("tags"), "");
    EXPECT_FALSE(fs::exists(file));  // reading writes nothing
}

TEST_F(PrefsTest, every_change_is_on_disk_at_once_and_a_new_store_reads_it_back) {
    {
        Prefs p(file);
        p.setInt("Rekor", 1234);
        p.setString("tags", "Dus Tank");
        p.setInt("Yürü", -5);
        // Opened while p is still alive, so the values cannot come from a flush in its destructor.
        Prefs other(file);  // as a new process would see it right now
        EXPECT_EQ(other.getInt("Rekor"), 1234);
        EXPECT_EQ(other.getString("tags"), "Dus Tank");
        EXPECT_EQ(other.getInt("Yürü"), -5);
    }
    EXPECT_FALSE(fs::exists(file + ".tmp"));
}

TEST_F(PrefsTest, writing_an_unchanged_value_costs_no_write) {
    Prefs p(file);
    // This first set happens before the count is taken, so the test does not depend on whether
    // storing 0 under a missing key counts as a change.
    p.setInt("Yürü", 0);
    const auto n = p.writeCount();
    for (int i = 0; i < 100; ++i) p.setInt("Yürü", 0);
    EXPECT_EQ(p.writeCount(), n);
}

TEST_F(PrefsTest, an_unreadable_file_is_set_aside_with_a_log_line_and_the_store_starts_empty) {
    struct Case {
        const char* name;
        const char* content;
    };
    for (Case c : {Case{"not json", "{\"ints\": {\"Rekor\": 5"},
                   Case{"wrong type", "{\"ints\": {\"Rekor\": \"five\"}}"}, Case{"not an object", "[1, 2]"}}) {
        // Clears the previous round's .corrupt file, which could otherwise be mistaken for this
        // round's.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the store opens it.
        std::ofstream(file) << c.content;
        std::vector<std::string> lines;
        Prefs p(file, [&](const std::string& l) { lines.push_back(l); });
        EXPECT_EQ(p.getInt("Rekor"), 0) << c.name;
        // Stops the test here if there is no line, because lines[0] is read next.
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_NE(lines[0].find("unreadable"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(file), std::string::npos) << lines[0];
        EXPECT_EQ(read(file + ".corrupt"), c.content) << c.name;  // nothing lost
        // The store must still save after setting a file aside; the temporary store below reads
        // the new file from disk.
        p.setInt("Rekor", 3);
        EXPECT_EQ(Prefs(file).getInt("Rekor"), 3);
    }
}

TEST_F(PrefsTest, the_store_survives_a_scene_reload) {
    Engine e(testRegistry(), [&] {
        auto d = quietDesc();
        d.prefsPath = file;
        return d;
    }());
    e.loadSceneJson({{"objects", nlohmann::json::array()}}, "a.json");
    e.prefs().setInt("Rekor", 77);
    e.loadSceneJson({{"objects", nlohmann::json::array()}}, "b.json");
    EXPECT_EQ(e.prefs().getInt("Rekor"), 77);
}

}  // namespace
}  // namespace zy::test
