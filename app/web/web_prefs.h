// The preferences store of the browser build: the page's localStorage item "zirhli-yol/prefs"
// holds the same JSON document as the desktop's preferences file.
//
// The engine's store keeps its document in a file of the in-memory file system; this copies the
// item into that file before the store opens it and copies the file back into the item after
// every write. A value the store cannot read is set aside by the store itself (one log line,
// clean start). A write the browser refuses (quota, storage switched off) leaves the item as it
// was and says so once on the console.
#pragma once

#include <cstdint>
#include <string>

namespace zy::web {

class WebPrefs {
public:
    // The file the store reads and writes; the item's value is copied into it.
    static constexpr const char* kPath = "/prefs/prefs.json";
    static constexpr const char* kItem = "zirhli-yol/prefs";

    // Copies the item (if any) into kPath. Returns kPath.
    std::string open();
    // After the store has opened the file: says once on the console when it could not use the
    // item's value (it set the file aside and started empty).
    void afterOpen();
    // After a frame: copies the file into the item when the store has written it.
    void afterWrites(uint64_t writeCount);

private:
    uint64_t stored_ = 0;
    bool hadItem_ = false;
    bool warned_ = false;
};

}  // namespace zy::web
