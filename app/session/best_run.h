// The best run: the recording of the run that set the stored record, kept where the front end
// keeps its preferences (natively the file "best-run.tl" beside the preferences file, in the
// browser the page's storage), replaced only by a complete recording.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace zy::app {

class BestRunStore {
public:
    virtual ~BestRunStore() = default;
    virtual std::string label() const = 0;  // where it is kept, for messages
    // The kept recording; nullopt when there is none (or, with `why` set, when it cannot be read).
    virtual std::optional<std::string> load(std::string& why) = 0;
    // Replaces the kept recording at once and whole; false with `why` when it could not.
    virtual bool save(const std::string& text, std::string& why) = 0;
};

// "best-run.tl" in the folder of the preferences file.
std::string bestRunPathFor(const std::string& prefsPath);
// A recording kept in a file, replaced atomically (a temporary file, flushed, renamed).
std::unique_ptr<BestRunStore> fileBestRunStore(const std::string& path);

}  // namespace zy::app
