// The best run: the recording of the run that set the stored record (the run alone, from the
// scene load that began it), kept where the front end keeps its preferences (natively the file
// "best-run.tl" beside the preferences file, in the browser the page's storage), replaced only
// by a complete recording. One that cannot be read or played is set aside, like the store's.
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
    // Keeps a broken recording under another name ("best-run.tl.corrupt"); false with `why`.
    virtual bool setAside(std::string& where, std::string& why) = 0;
};

// "best-run.tl" in the folder of the preferences file.
std::string bestRunPathFor(const std::string& prefsPath);
// A recording kept in a file, replaced atomically (a temporary file, flushed, renamed), read only
// as a regular file within a recording's size (a FIFO, a device or a folder there is refused);
// opening it removes what killed writers left of their temporary files.
std::unique_ptr<BestRunStore> fileBestRunStore(const std::string& path);

}  // namespace zy::app
