// The outboxes of unsent runs: in memory, and a folder of files beside the preferences.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/session/board_client.h"
#include "app/session/read_file.h"
#include "app/session/recording_limits.h"
#include "platform/foundation/prefs.h"  // FilePrefsStorage: the store's atomic replace

namespace zy::app {

namespace {

// Both outboxes keep runs as pairs of id and text, oldest first, and drop the oldest once the
// limit is reached. The memory one numbers its entries with a counter; the folder one holds
// nothing but the folder's path and reads the directory again on each call, so the files
// themselves are the state. There, add() relies on the order list() returns to find the next
// number and the oldest entry. The separate "mine" value is stored beside the runs and does not
// count towards the limit.
constexpr size_t kMaxKept = 16;  // the oldest go first beyond it

class MemoryOutbox final : public Outbox {
public:
    std::vector<std::pair<std::string, std::string>> list() override { return runs_; }
    void add(const std::string& text) override {
        runs_.push_back({std::to_string(next_++), text});
        // Trimmed after the append: the 17th run goes in, then the first leaves, so 16 remain.
        if (runs_.size() > kMaxKept) runs_.erase(runs_.begin());
    }
    void remove(const std::string& id) override {
        runs_.erase(std::remove_if(runs_.begin(), runs_.end(), [&](const auto& r) { return r.first == id; }),
                    runs_.end());
    }
    std::string mine() override { return mine_; }
    void setMine(const std::string& id) override { mine_ = id; }

private:
    std::vector<std::pair<std::string, std::string>> runs_;
    std::string mine_;
    // Never stepped back, so the id of a removed run is not given out again.
    uint64_t next_ = 1;
};

// Files "<n>.run" in the folder, n rising; each written as the store writes its file.
class FolderOutbox final : public Outbox {
public:
    explicit FolderOutbox(std::string folder) : folder_(std::move(folder)) {}
    std::vector<std::pair<std::string, std::string>> list() override {
        std::vector<std::pair<uint64_t, std::string>> names;
        std::error_code ec;
        // With the error code, a folder that does not exist gives an empty loop, and so an empty
        // list, instead of an exception.
        for (const auto& e : std::filesystem::directory_iterator(folder_, ec)) {
            const std::string n = e.path().filename().string();
            // At least one digit, then ".run", and no other character: in "12.run" the first
            // non-digit is at 2 = 6 - 4. This also passes over the "mine" file.
            if (n.size() < 5 || n.substr(n.size() - 4) != ".run" || n.find_first_not_of("0123456789") != n.size() - 4)
                continue;
            names.push_back({std::stoull(n.substr(0, n.size() - 4)), n});
        }
        // Sorted by the number, not the text: as text "10.run" would come before "9.run", and
        // add() would drop the wrong run.
        std::sort(names.begin(), names.end());
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& [n, name] : names) {
            std::string text, why;
            // A file that cannot be read, or is over the limit, is left out of the list but stays
            // in the folder.
            if (readRegularFile(folder_ + "/" + name, static_cast<size_t>(kMaxRecordingBytes) + 4096, text, why))
                out.push_back({name, std::move(text)});
        }
        return out;
    }
    void add(const std::string& text) override {
        std::error_code ec;
        std::filesystem::create_directories(folder_, ec);
        auto kept = list();
        uint64_t next = 1;
        // stoull stops at the dot, so "7.run" gives 7 and the next file is "8.run"; with nothing
        // listed, numbering starts at 1.
        for (const auto& [name, t] : kept) next = std::max<uint64_t>(next, std::stoull(name) + 1);
        // Room is made before the write: 16 listed runs become 15, and the new one is the 16th.
        while (kept.size() >= kMaxKept) {
            remove(kept.front().first);
            kept.erase(kept.begin());
        }
        std::string why;
        FilePrefsStorage(folder_ + "/" + std::to_string(next) + ".run").save(text, why);
    }
    void remove(const std::string& id) override {
        // Ids are bare file names, as list() returns them; one with a slash is ignored.
        if (id.find('/') != std::string::npos) return;
        std::error_code ec;
        std::filesystem::remove(folder_ + "/" + id, ec);
    }
    // The file "mine" in the folder: one line.
    std::string mine() override {
        std::string text, why;
        if (!readRegularFile(folder_ + "/mine", 256, text, why)) return {};
        // Without a line break find() gives npos, and substr then keeps the whole text.
        return text.substr(0, text.find('\n'));
    }
    void setMine(const std::string& id) override {
        std::error_code ec;
        std::filesystem::create_directories(folder_, ec);
        std::string why;
        FilePrefsStorage(folder_ + "/mine").save(id + "\n", why);
    }

private:
    std::string folder_;
};

}  // namespace

std::unique_ptr<Outbox> memoryOutbox() { return std::make_unique<MemoryOutbox>(); }
std::unique_ptr<Outbox> folderOutbox(const std::string& folder) { return std::make_unique<FolderOutbox>(folder); }

std::string outboxFolderFor(const std::string& prefsPath) {
    const std::filesystem::path p(prefsPath);
    // "a/prefs" gives "a/unsent-runs"; a bare "prefs" has no parent, so the folder is relative to
    // the working directory.
    return (p.has_parent_path() ? p.parent_path() / "unsent-runs" : std::filesystem::path("unsent-runs")).string();
}

}  // namespace zy::app
