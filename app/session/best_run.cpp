// The best run's file.
#include "app/session/best_run.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/foundation/prefs.h"  // FilePrefsStorage: the store's atomic replace

namespace zy::app {

// Keeps one recording as a file next to the preferences: the path is derived from the preferences
// path, and the store reads that file whole and passes writes to FilePrefsStorage. A bare
// "prefs.txt" has no parent folder, so it gives plain "best-run.tl".
std::string bestRunPathFor(const std::string& prefsPath) {
    const std::filesystem::path p(prefsPath);
    return (p.has_parent_path() ? p.parent_path() / "best-run.tl" : std::filesystem::path("best-run.tl")).string();
}

namespace {

class FileBestRun final : public BestRunStore {
public:
    explicit FileBestRun(std::string path) : path_(std::move(path)), file_(path_) {}
    std::string label() const override { return path_; }
    std::optional<std::string> load(std::string& why) override {
        std::error_code ec;
        // No file yet is not a failure: `why` stays untouched, which is how a caller tells it from
        // an unreadable file.
        if (!std::filesystem::exists(path_, ec)) return std::nullopt;
        std::ifstream in(path_, std::ios::binary);
        std::stringstream text;
        if (in) text << in.rdbuf();
        if (!in) {
            why = "cannot read " + path_;
            return std::nullopt;
        }
        return text.str();
    }
    bool save(const std::string& text, std::string& why) override { return file_.save(text, why); }

private:
    // Must stay declared before file_, whose initializer reads it.
    std::string path_;
    FilePrefsStorage file_;  // the same atomic replace as the store's
};

}  // namespace

std::unique_ptr<BestRunStore> fileBestRunStore(const std::string& path) { return std::make_unique<FileBestRun>(path); }

}  // namespace zy::app
