// The browser's preferences item, copied to and from the store's file.
#include "app/web/web_prefs.h"

#include <emscripten.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zy::web {

namespace {

// clang-format off (the bodies are JavaScript)
// The item's text (malloc'd, UTF-8), or null when there is none or the storage cannot be read.
EM_JS(char*, zy_prefs_read, (const char* item), {
    try {
        var v = window.localStorage.getItem(UTF8ToString(item));
        if (v == null) return 0;
        var n = lengthBytesUTF8(v) + 1;
        var p = _malloc(n);
        stringToUTF8(v, p, n);
        return p;
    } catch (e) {
        console.warn("zirhli: the saved preferences cannot be read (" + e.name + "); starting without them");
        return 0;
    }
});

// Replaces the item; on failure the old value stays and the reason comes back (malloc'd).
EM_JS(char*, zy_prefs_write, (const char* item, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(item), UTF8ToString(text));
        return 0;
    } catch (e) {
        var why = e.name + (e.message ? ": " + e.message : "");
        var n = lengthBytesUTF8(why) + 1;
        var p = _malloc(n);
        stringToUTF8(why, p, n);
        return p;
    }
});

// clang-format on

}  // namespace

std::string WebPrefs::open() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(fs::path(kPath).parent_path(), ec);
    if (char* text = zy_prefs_read(kItem)) {
        std::ofstream(kPath, std::ios::binary | std::ios::trunc) << text;
        std::free(text);
        hadItem_ = true;
    }
    return kPath;
}

void WebPrefs::afterOpen() {
    std::error_code ec;
    if (hadItem_ && !std::filesystem::exists(kPath, ec))
        EM_ASM(
            {
                console.warn("zirhli: the saved preferences (localStorage item " + UTF8ToString($0) +
                             ") could not be read; starting without them");
            },
            kItem);
}

void WebPrefs::afterWrites(uint64_t writeCount) {
    if (writeCount == stored_) return;
    stored_ = writeCount;
    std::ifstream in(kPath, std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    if (char* why = zy_prefs_write(kItem, text.str().c_str())) {
        // The browser kept the item as it was: what was stored before is not lost. The next
        // write tries again; the console hears about it once.
        if (!warned_) {
            EM_ASM({ console.warn("zirhli: the preferences could not be saved (" + UTF8ToString($0) + ")"); }, why);
            warned_ = true;
        }
        std::free(why);
    }
}

}  // namespace zy::web
