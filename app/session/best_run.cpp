// The best run's file.
#include "app/session/best_run.h"

#include <filesystem>

#include "app/session/read_file.h"
#include "app/session/recording_limits.h"
#include "platform/foundation/prefs.h"  // FilePrefsStorage: the store's atomic replace

namespace zy::app {

// Keeps the best run as one file next to the preferences: load() clears leftover temporaries, then
// reads within a size limit, while save() and setAside() go through FilePrefsStorage on the same
// path; a preferences path without a folder, such as "prefs", gives plain "best-run.tl".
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
        removeStaleTemporaries(path_);
        std::string text;
        const FileRead r = readFileChecked(path_, static_cast<size_t>(kMaxRecordingBytes), text, why);
        if (r == FileRead::found) return text;
        // A missing file is no failure: nullopt with an empty `why` says nothing is kept yet,
        // while other outcomes keep the reason.
        if (r == FileRead::missing)
            why.clear();
        else
            why = "cannot read " + path_ + ": " + why;
        return std::nullopt;
    }
    bool save(const std::string& text, std::string& why) override { return file_.save(text, why); }
    bool setAside(std::string& where, std::string& why) override { return file_.setAside(where, why); }

private:
    // Must stay declared before file_, which is built from it; the constructor's parameter has
    // already been moved from by then.
    std::string path_;
    FilePrefsStorage file_;  // the same atomic replace as the store's
};

}  // namespace

std::unique_ptr<BestRunStore> fileBestRunStore(const std::string& path) { return std::make_unique<FileBestRun>(path); }

}  // namespace zy::app
