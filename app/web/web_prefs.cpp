// The browser's preferences item in the page's localStorage.
#include "app/web/web_prefs.h"

#include <emscripten.h>

#include <cstdlib>

namespace zy::web {

namespace {

// clang-format off (the bodies are JavaScript)
// The item's text in *value (malloc'd), or none when there is no item. A storage that cannot be
// read (switched off, not allowed) gives the browser's reason back (malloc'd); otherwise null.
EM_JS(char*, zy_prefs_get, (const char* item, char** value), {
    function c(s) {
        var n = lengthBytesUTF8(s) + 1;
        var p = _malloc(n);
        stringToUTF8(s, p, n);
        return p;
    }
    HEAPU32[value >> 2] = 0;
    try {
        var v = window.localStorage.getItem(UTF8ToString(item));
        if (v != null) HEAPU32[value >> 2] = c(v);
        return 0;
    } catch (e) {
        return c(e.name + (e.message ? ": " + e.message : ""));
    }
});

// Replaces the item; on failure (the quota) the item stays as it was and the reason comes back.
EM_JS(char*, zy_prefs_set, (const char* item, const char* text), {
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

// Copies the item's value to `aside` (replacing an older one there), then clears the item; on
// failure nothing is removed and the reason comes back.
EM_JS(char*, zy_prefs_move, (const char* item, const char* aside), {
    try {
        var s = window.localStorage;
        var v = s.getItem(UTF8ToString(item));
        if (v != null) s.setItem(UTF8ToString(aside), v);
        s.removeItem(UTF8ToString(item));
        return 0;
    } catch (e) {
        var why = e.name + (e.message ? ": " + e.message : "");
        var n = lengthBytesUTF8(why) + 1;
        var p = _malloc(n);
        stringToUTF8(why, p, n);
        return p;
    }
});

EM_JS(void, zy_prefs_warn, (const char* line), { console.warn(UTF8ToString(line)); });
// clang-format on

// Takes a text malloc'd by the page.
std::string take(char* p) {
    std::string s = p ? p : "";
    std::free(p);
    return s;
}

}  // namespace

PrefsStorage::Loaded LocalStoragePrefs::load() {
    Loaded out;
    char* value = nullptr;
    if (char* why = zy_prefs_get(kItem, &value)) {
        out.status = Loaded::Blocked;
        out.reason = take(why);
        return out;
    }
    if (!value) return out;
    out.status = Loaded::Found;
    out.text = take(value);
    return out;
}

bool LocalStoragePrefs::save(const std::string& text, std::string& why) {
    if (char* reason = zy_prefs_set(kItem, text.c_str())) {
        why = take(reason);
        return false;
    }
    return true;
}

bool LocalStoragePrefs::setAside(std::string& where, std::string& why) {
    where = kAside;
    if (char* reason = zy_prefs_move(kItem, kAside)) {
        why = take(reason);
        return false;
    }
    return true;
}

void LocalStoragePrefs::notice(const std::string& line) { zy_prefs_warn(line.c_str()); }

}  // namespace zy::web
