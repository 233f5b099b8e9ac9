// The preferences store: memory reads, durable writes, corrupt files set aside.
#include "platform/foundation/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>

#include "tests/support/recorder.h"
#include "tests/support/run_sim.h"

namespace zy::test {
namespace {

namespace fs = std::filesystem;

// Each test has a directory of its own, removed before and after it. SetUp does not create it, so
// a test that plants a file must call create_directories first, while the others also check that a
// store can write where no directory exists yet.
class PrefsTest : public ::testing::Test {
protected:
    // The process id and the test's name keep tests that run side by side apart. The path is
    // worked out once, before any fork, so a child process uses its parent's directory.
    fs::path dir = fs::temp_directory_path() / ("zy-prefs-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Built from dir, so it has to stay declared after it: members are initialised in the order of
    // their declaration.
    std::string file = (dir / "prefs.json").string();
    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override { fs::remove_all(dir); }
    // A missing file reads as an empty string, the same as an empty one; tests that care about the
    // difference ask fs::exists.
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
        // Opened while the first store is still alive, so what it reads was written by the setters
        // themselves and not by a destructor.
        Prefs other(file);  // as a new process would see it right now
        EXPECT_EQ(other.getInt("Rekor"), 1234);
        EXPECT_EQ(other.getString("tags"), "Dus Tank");
        EXPECT_EQ(other.getInt("Yürü"), -5);
    }
    EXPECT_FALSE(fs::exists(file + ".tmp"));
}

TEST_F(PrefsTest, held_writes_stay_in_memory_until_released_and_are_then_stored_once) {
    {
        Prefs before(file);
        before.setInt("Rekor", 7);
    }
    // The file's exact bytes, compared again while writes are held to show that the two changes
    // have not touched it.
    const std::string kept = read(file);
    Prefs p(file);
    p.holdWrites();
    p.setInt("Yürü", 0);
    p.setInt("Rekor", 9);
    EXPECT_EQ(p.getInt("Rekor"), 9);  // served from memory
    EXPECT_EQ(read(file), kept);      // a program that fails now leaves the file as it was
    const auto n = p.writeCount();
    p.releaseWrites();
    // Two changes were held and one write stores both. A write per held change would give n + 2
    // here.
    EXPECT_EQ(p.writeCount(), n + 1);
    EXPECT_EQ(Prefs(file).getInt("Rekor"), 9);
    p.setInt("Rekor", 10);  // released: durable at once again
    EXPECT_EQ(Prefs(file).getInt("Rekor"), 10);
    p.holdWrites();
    p.releaseWrites();  // nothing changed meanwhile: nothing written
    // The second write is the setInt of 10 above; the empty hold and release added none.
    EXPECT_EQ(p.writeCount(), n + 2);
}

TEST_F(PrefsTest, writing_an_unchanged_value_costs_no_write) {
    Prefs p(file);
    p.setInt("Yürü", 0);
    // Counted after the first set, so the number covers just the hundred repeats of a value the
    // store already has.
    const auto n = p.writeCount();
    for (int i = 0; i < 100; ++i) p.setInt("Yürü", 0);
    EXPECT_EQ(p.writeCount(), n);
}

TEST_F(PrefsTest, an_unreadable_file_is_set_aside_with_a_log_line_and_the_store_starts_empty) {
    struct Case {
        const char* name;
        const char* content;
    };
    // The range cases sit beyond the limits of a 32-bit value: 4294967296 is 2^32 and would wrap
    // to 0, and -2147483649 is one below the minimum and would wrap to a large positive record. In
    // the surrogate cases "Rekor": 7 is well formed, yet 0 is expected: one bad entry refuses the
    // whole file, not just itself.
    for (Case c :
         {Case{"not json", "{\"ints\": {\"Rekor\": 5"}, Case{"wrong type", "{\"ints\": {\"Rekor\": \"five\"}}"},
          Case{"not an object", "[1, 2]"},
          Case{"beyond 64 bits signed", "{\"ints\": {\"Rekor\": 18446744073709551615}}"},
          Case{"beyond 32 bits", "{\"ints\": {\"Rekor\": 4294967296}}"},
          Case{"below 32 bits", "{\"ints\": {\"Rekor\": -2147483649}}"},
          Case{"number overflow", "{\"ints\": {\"Rekor\": 1e400}}"},
          // A lone UTF-16 surrogate, escaped or as the bytes it would take, in a key or
          // before a closing quote: the browser's store treats its page item the same.
          Case{"lone surrogate escaped", "{\"ints\": {\"Rek\\uD800or\": 5, \"Rekor\": 7}}"},
          Case{"lone surrogate before a quote", "{\"ints\": {\"Rekor\": 7}, \"strings\": {\"a\": \"x\\uDC00\"}}"},
          Case{"lone surrogate as bytes", "{\"ints\": {\"Rek\xED\xA0\x80or\": 5, \"Rekor\": 7}}"}}) {
        // Starting from an empty directory makes sure that the ".corrupt" file checked below comes
        // from this case and not from the one before.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The unnamed stream closes at the end of the statement, so the content is in the file
        // before the store opens it.
        std::ofstream(file) << c.content;
        std::vector<std::string> lines;
        Prefs p(file, [&](const std::string& l) { lines.push_back(l); });
        EXPECT_EQ(p.getInt("Rekor"), 0) << c.name;
        // One line per broken file, however many faults it has, and it has to name the file so
        // that a player can find it.
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_NE(lines[0].find("unreadable"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(file), std::string::npos) << lines[0];
        EXPECT_EQ(read(file + ".corrupt"), c.content) << c.name;  // nothing lost
        p.setInt("Rekor", 3);
        // After setting the broken file aside the store writes to the normal path again, and a
        // second store reads the value from there.
        EXPECT_EQ(Prefs(file).getInt("Rekor"), 3);
    }
}

// A storage of the store's document held in memory, as a front end other than the desktop's hands
// the engine one (the browser's page storage): an item, a place for a broken one, and a switch
// that makes every write fail as a full storage does.
struct PageStorage {
    // Optional, because an absent item and an item that is an empty text are different things: the
    // first is a first visit, the second a broken document to set aside.
    std::optional<std::string> item, aside;
    bool full = false;
    std::vector<std::string> notices;
};

// Keeps a reference to the page and no data of its own, so what was stored outlives the engine
// that owns this object, and a second engine on the same page sees it. The page must outlive both.
class MemoryPrefsStorage : public PrefsStorage {
public:
    explicit MemoryPrefsStorage(PageStorage& page) : page_(page) {}
    std::string name() const override { return "page/prefs"; }
    Loaded load() override {
        Loaded out;
        // Found is reported just when there is an item, even an empty one; otherwise the result
        // keeps the status it was made with.
        if (page_.item) {
            out.status = Loaded::Found;
            out.text = *page_.item;
        }
        return out;
    }
    bool save(const std::string& text, std::string& why) override {
        // A refused save leaves the old item as it was and hands back the reason, which the store
        // puts behind the storage's name in its notice.
        if (page_.full) {
            why = "the storage is full";
            return false;
        }
        page_.item = text;
        return true;
    }
    bool setAside(std::string& where, std::string&) override {
        where = "page/prefs.corrupt";
        page_.aside = std::move(page_.item);
        // Moving the text out leaves the optional holding a moved-from string. Without the reset
        // the next load would still find an item.
        page_.item.reset();
        return true;
    }
    void notice(const std::string& line) override { page_.notices.push_back(line); }

private:
    PageStorage& page_;
};

// The description carries a factory, not a storage, so every engine made from it gets a storage of
// its own over the same page. The factory holds the page by reference, so the page has to be
// declared before the engine.
EngineDesc pageDesc(PageStorage& page) {
    EngineDesc d = quietDesc();
    d.prefsStorage = [&page] { return std::make_unique<MemoryPrefsStorage>(page); };
    return d;
}

TEST_F(PrefsTest, an_engine_given_a_storage_writes_the_desktop_document_there_at_every_write) {
    PageStorage page;
    // The desktop store takes the same changes beside the engine's and serves as the model for the
    // bytes: the two documents are compared after the first change and again after the last.
    Prefs desktop(file);
    {
        Engine e(testRegistry(), pageDesc(page));
        EXPECT_FALSE(page.item);  // opening writes nothing
        e.services().prefs.setInt("Rekor", 1234);
        desktop.setInt("Rekor", 1234);
        ASSERT_TRUE(page.item);
        EXPECT_EQ(*page.item, read(file));  // at once, byte for byte the desktop's file
        e.services().prefs.setString("tags", "Çarpma İtem");
        e.services().prefs.setInt("SesKapalı", 1);
        desktop.setString("tags", "Çarpma İtem");
        desktop.setInt("SesKapalı", 1);
        EXPECT_EQ(*page.item, read(file));
    }
    EXPECT_FALSE(fs::exists(dir / "prefs.json.corrupt"));
    // A second engine on the same page, made after the first is gone, so its values can come from
    // the stored item alone.
    Engine again(testRegistry(), pageDesc(page));  // the next visit
    EXPECT_EQ(again.services().prefs.getInt("Rekor"), 1234);
    EXPECT_EQ(again.services().prefs.getString("tags"), "Çarpma İtem");
    EXPECT_TRUE(page.notices.empty());
}

TEST_F(PrefsTest, a_full_storage_loses_nothing_stored_and_is_said_once) {
    PageStorage page;
    Engine e(testRegistry(), pageDesc(page));
    e.services().prefs.setInt("Rekor", 10);
    // Copied before the storage fills up, to show that failed writes neither cut short nor clear
    // what is there.
    const std::string stored = *page.item;
    page.full = true;
    e.services().prefs.setInt("Rekor", 20);
    e.services().prefs.setInt("SesKapalı", 1);
    EXPECT_EQ(*page.item, stored);
    EXPECT_EQ(e.services().prefs.getInt("Rekor"), 20);  // the run goes on with the new values
    // Two writes failed and one notice was given, so a full storage does not repeat itself at
    // every change.
    ASSERT_EQ(page.notices.size(), 1u);
    EXPECT_NE(page.notices[0].find("page/prefs: the storage is full"), std::string::npos) << page.notices[0];
    page.full = false;  // room again: the next write stores everything
    e.services().prefs.setInt("Yürü", 1);
    // A write stores the whole document, so the 20 that could not be saved earlier goes in along
    // with the "Yürü" change. The unnamed engine lives until the end of the statement, long enough
    // for its store to be read.
    EXPECT_EQ(Engine(testRegistry(), pageDesc(page)).services().prefs.getInt("Rekor"), 20);
}

TEST_F(PrefsTest, a_broken_or_foreign_stored_value_is_kept_aside_and_the_store_starts_clean) {
    for (const char* value : {"{not json", "[1, 2]", "{\"ints\": \"Rekor\"}", ""}) {
        PageStorage page;
        page.item = value;
        Engine e(testRegistry(), pageDesc(page));
        EXPECT_EQ(e.services().prefs.getInt("Rekor"), 0) << value;
        // A broken item does not push the store into memory: once the item is set aside the
        // storage is usable, as the write and the second engine below show.
        EXPECT_FALSE(e.services().prefs.memoryOnly()) << value;
        EXPECT_EQ(page.aside, std::optional<std::string>(value));
        EXPECT_FALSE(page.item) << value;
        ASSERT_EQ(page.notices.size(), 1u) << value;
        EXPECT_NE(page.notices[0].find("set aside as page/prefs.corrupt"), std::string::npos) << page.notices[0];
        e.services().prefs.setInt("Rekor", 3);
        EXPECT_EQ(Engine(testRegistry(), pageDesc(page)).services().prefs.getInt("Rekor"), 3) << value;
    }
}

TEST_F(PrefsTest, the_store_survives_a_scene_reload) {
    Engine e(testRegistry(), [&] {
        auto d = quietDesc();
        d.prefsPath = file;
        return d;
    }());
    e.loadSceneJson({{"objects", nlohmann::json::array()}}, "a.json");
    e.services().prefs.setInt("Rekor", 77);
    // The second load replaces the scene but not the engine's services, so the store and its
    // values stay.
    e.loadSceneJson({{"objects", nlohmann::json::array()}}, "b.json");
    EXPECT_EQ(e.services().prefs.getInt("Rekor"), 77);
}

TEST_F(PrefsTest, text_that_is_not_utf8_is_refused_with_a_log_line_and_the_store_stays_whole) {
    std::vector<std::string> lines;
    Prefs p(file, [&](const std::string& l) { lines.push_back(l); });
    p.setString("tags", "Dus Tank");
    // Five ways to break UTF-8: a byte that has no place in it, a lead byte without its
    // continuation, an overlong form, a surrogate, and a code point above U+10FFFF. Each is tried
    // as a value and as a key.
    for (const std::string& bad : {std::string("\xff"), std::string("a\xc3"), std::string("\xc0\xaf"),
                                   std::string("\xed\xa0\x80"), std::string("\xf4\x90\x80\x80")}) {
        lines.clear();
        p.setString("tags", bad);
        p.setString(bad, "x");
        p.setInt(bad, 1);
        // The three lines follow the order of the calls, and neither wording quotes the refused
        // text, so the log itself stays valid UTF-8.
        EXPECT_EQ(lines, std::vector<std::string>({"prefs: the text for a key is not valid UTF-8; not stored",
                                                   "prefs: a key is not valid UTF-8; not stored",
                                                   "prefs: a key is not valid UTF-8; not stored"}));
        // A refused value leaves the earlier one in place; it neither clears the key nor stores a
        // repaired text.
        EXPECT_EQ(p.getString("tags"), "Dus Tank");
        EXPECT_FALSE(p.hasKey(bad));
    }
    p.setString("tags", "Çarpma İtem ğüşöı €𝄞");  // real UTF-8 of every length is stored
    EXPECT_EQ(Prefs(file).getString("tags"), "Çarpma İtem ğüşöı €𝄞");
}

// A path that holds something other than a preferences file is never moved nor written over:
// the store says so and runs in memory.
TEST_F(PrefsTest, a_path_that_is_not_a_readable_file_is_left_alone_and_the_store_runs_in_memory) {
    fs::create_directories(dir / "prefs.json");
    std::ofstream(dir / "prefs.json" / "keep.txt") << "mine";
    std::vector<std::string> lines;
    {
        Prefs p(file, [&](const std::string& l) { lines.push_back(l); });
        EXPECT_TRUE(p.memoryOnly());
        p.setInt("Rekor", 5);
        EXPECT_EQ(p.getInt("Rekor"), 5);
    }
    // One line for the whole life of the store: the setInt that followed worked in memory and
    // added no message.
    EXPECT_EQ(lines, std::vector<std::string>({"prefs: " + file +
                                               " cannot be read (it is a directory); it is left as it is and this "
                                               "run's preferences are kept in memory only"}));
    EXPECT_EQ(read((dir / "prefs.json" / "keep.txt").string()), "mine");
    // Counts what lies beside the path: just "prefs.json" itself, so no temporary or ".corrupt"
    // file was made next to it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    // A file this user may not read: the check runs as another user when the tests run as root.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Everyone may write in the directory, so the child could rename or replace the file after
    // giving up root. That it stays where it is must then come from the store and not from the
    // directory's rights.
    fs::permissions(dir, fs::perms::all);
    const std::string content = "{\"ints\": {\"Rekor\": 900}}";
    std::ofstream(file) << content;
    // Write without read, even for the owner. Root reads it all the same, which is why the check
    // needs a process that is not root.
    fs::permissions(file, fs::perms::owner_write);
    const pid_t child = ::fork();
    // The change of user cannot be undone, so it happens in a child. The child leaves through
    // _exit, which skips the test framework and the fixture's TearDown; its exit code carries the
    // result: 0 for good, 1 for a failed check, 3 when the user could not be changed.
    if (child == 0) {
        // The group goes first, because a process that has given up root may no longer change it.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        Prefs p(file, [](const std::string&) {});
        p.setInt("Rekor", 1);
        ::_exit(p.memoryOnly() && p.getInt("Rekor") == 1 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // Read permission comes back before the comparison, or read() would return an empty text for
    // an ordinary user.
    fs::permissions(file, fs::perms::owner_all);
    EXPECT_EQ(read(file), content);
    EXPECT_FALSE(fs::exists(file + ".corrupt"));
}

TEST_F(PrefsTest, the_player_hears_that_a_broken_file_was_set_aside_on_the_log_and_on_stderr) {
    fs::create_directories(dir);
    std::ofstream(file) << "{\"ints\": {\"Rekor\": 18446744073709551615}}";
    // Runs the simulator as a program of its own, since the point is what a player sees on its two
    // output streams and that it still ends with code 0.
    const SimResult r = runSim("--frames 1 --scene " + shellQuote(ZY_TEST_DATA "/../../scene/main.scene.json") +
                               " --prefs " + shellQuote(file));
    const std::string said = "prefs: " + file + " is unreadable (\"ints\"/\"Rekor\" is out of range); set aside as " +
                             file + ".corrupt; starting with an empty store\n";
    EXPECT_EQ(r.code, 0);
    // rfind from position 0 asks whether the output begins with the line. On stderr the line may
    // stand anywhere.
    EXPECT_EQ(r.out.rfind(said, 0), 0u) << r.out.substr(0, 300);
    EXPECT_NE(r.err.find(said), std::string::npos) << r.err;
}

// Two instances writing one store: each write has a temporary file of its own, so a reader never
// finds the file empty or half written.
TEST_F(PrefsTest, two_writers_on_one_store_never_leave_a_broken_file) {
    // The file has to exist before the reading starts: a missing file reads as an empty text,
    // which is not valid JSON and would count as broken.
    Prefs(file).setInt("n", 0);
    std::vector<pid_t> writers;
    for (int w = 0; w < 2; ++w) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            Prefs p(file, [](const std::string&) {});
            // The writers use keys of their own, "n0" and "n1". Which values are left at the end
            // is not checked, only that each text read is whole.
            const std::string key = std::string("n").append(std::to_string(w));
            for (int i = 1; i <= 200; ++i) p.setInt(key, i);
            ::_exit(0);
        }
        writers.push_back(pid);
    }
    int broken = 0, reads = 0;
    // The flag is worked out before the read, so after both writers have ended the body still
    // reads the file once more in its final state.
    for (bool running = true; running; ++reads) {
        running = false;
        // With WNOHANG waitpid returns 0 while the child runs. Once the child has been collected
        // it returns an error instead, which also counts as ended.
        for (pid_t pid : writers) running = running || ::waitpid(pid, nullptr, WNOHANG) == 0;
        const std::string text = read(file);
        broken += !nlohmann::json::accept(text);
    }
    for (pid_t pid : writers) ::waitpid(pid, nullptr, 0);
    EXPECT_EQ(broken, 0) << "of " << reads << " reads";
    // Any other name here would be a temporary file that a writer failed to rename or remove.
    for (auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().filename(), "prefs.json");
}

// A child writes an ever larger record and is killed at random moments: after every kill the file
// loads as it is, and the record never goes back.
TEST_F(PrefsTest, a_writer_killed_at_any_moment_leaves_a_file_that_loads_with_the_record_kept) {
    // A fixed seed gives the same pauses in every run; where in a write the kill lands still
    // depends on how the system schedules the child.
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> pause(0, 4000);  // microseconds before the kill
    int32_t record = 0;
    int kills = 0;
    // Stops after 300 kills or 20 seconds, whichever comes first, so a slow machine runs fewer
    // rounds instead of timing out.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (; kills < 300 && std::chrono::steady_clock::now() < until; ++kills) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            Prefs p(file);
            // Goes on from the stored record and has no end, so the kill alone stops the child and
            // it cannot run on into the test's own code.
            for (int32_t r = p.getInt("Rekor") + 1;; ++r) {
                p.setInt("Rekor", r);
                p.setString("tags", "kayıt " + std::to_string(r));
            }
        }
        ::usleep(static_cast<useconds_t>(pause(rng)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        std::vector<std::string> lines;
        Prefs after(file, [&](const std::string& l) { lines.push_back(l); });
        // Any line would mean that the store found the file unreadable. lines[0] is read just when
        // the check fails, and then there is at least one.
        ASSERT_TRUE(lines.empty()) << "after kill " << kills << ": " << lines[0];
        // Equal is allowed, because a child killed before its first write leaves the record as it
        // was.
        ASSERT_GE(after.getInt("Rekor"), record) << "after kill " << kills;
        record = after.getInt("Rekor");
    }
    // Without this the test would also pass if no child had ever managed to write.
    EXPECT_GT(record, 0);
    RecordProperty("kills", kills);
    // Temporary files of killed writers are cleared by the next store that opens the file.
    Prefs last(file);
    for (auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().filename(), "prefs.json");
}

}  // namespace
}  // namespace zy::test
