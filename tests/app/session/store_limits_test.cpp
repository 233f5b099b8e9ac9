// The store and the best run's file under limits: a document the store could not read back is
// not written, a write over the file size limit fails as a write (the program goes on, the old
// file stays), and what killed writers left is removed at start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/prefs.h"
#include "tests/support/run_sim.h"

namespace zy::test {
namespace {

namespace fs = std::filesystem;

TEST(StoreLimits, a_document_larger_than_the_store_reads_is_not_written_and_the_old_one_stays) {
    const fs::path dir = tempPath("store-limit");
    fs::create_directories(dir);
    const fs::path file = dir / "p.json";
    std::vector<std::string> log;
    {
        Prefs p(file.string(), [&](const std::string& l) { log.push_back(l); });
        p.setInt("Rekor", 7);
        p.setString("big", std::string(kMaxPrefsDocumentBytes, 'x'));
        EXPECT_EQ(p.getString("big").size(), kMaxPrefsDocumentBytes) << "kept in memory for this run";
    }
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("not writing"), std::string::npos) << log.back();
    Prefs again(file.string());
    EXPECT_EQ(again.getInt("Rekor"), 7) << "the document written last is whole and readable";
    EXPECT_FALSE(again.hasKey("big"));
    fs::remove_all(dir);
}

TEST(StoreLimits, a_best_run_over_the_file_size_limit_fails_as_a_write_and_stale_temporaries_go) {
    const fs::path dir = tempPath("store-ulimit");
    fs::create_directories(dir);
    const fs::path prefs = dir / "p.json";
    // A killed writer's temporary (no such process) and a live one's (this test's).
    const fs::path stale = dir / "best-run.tl.tmp.999999999.1";
    const fs::path live = dir / ("best-run.tl.tmp." + std::to_string(::getpid()) + ".1");
    std::ofstream(stale) << "half";
    std::ofstream(live) << "half";
    std::ofstream(dir / "t.tl") << "10 click Start\n300 set tankfbx.SürüsYap.Can 0\n799 print int:Rekor\n";
    // 1 KiB: the store's document fits, the best run's recording does not.
    const SimResult r =
        runCommand("ulimit -f 1; exec " + std::string(ZY_SIM_BINARY) + " --quiet --frames 800 --prefs " +
                   shellQuote(prefs.string()) + " --timeline " + shellQuote((dir / "t.tl").string()));
    EXPECT_EQ(r.code, 0) << "not ended by SIGXFSZ\n" << r.err;
    EXPECT_NE(r.err.find("cannot keep the best run"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("int:Rekor = "), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "best-run.tl"));
    EXPECT_NE(readFile(prefs).find("\"Rekor\""), std::string::npos) << "the record itself is stored";
    EXPECT_FALSE(fs::exists(stale)) << "a killed writer's temporary is removed at start";
    EXPECT_TRUE(fs::exists(live)) << "a live writer's stays";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace zy::test
