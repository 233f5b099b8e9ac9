// The page's localStorage items.
#include "app/web/page_storage.h"

#include <emscripten.h>

#include <cstdlib>

namespace zy::web {

namespace {

// clang-format off (the bodies are JavaScript)
// The item's text in *value (malloc'd), or none when there is no item. A storage that cannot be
// read (switched off, not allowed) gives the browser's reason back (malloc'd); otherwise null.
EM_JS(char*, zy_storage_get, (const char* item, char** value), {
    // The text's UTF-8, with a lone UTF-16 surrogate kept as the three bytes it would take (bytes
    // no UTF-8 reader accepts): a document holding one is foreign here as a file holding those
    // bytes is natively, and is set aside whole. (Emscripten's own conversion pairs a lone
    // surrogate with whatever follows it: "Rek", a lone D800 and "or" came out as "Rek", U+1006F, "r".)
    function c(s) {
        var b = [];
        for (var i = 0; i < s.length; ++i) {
            var u = s.charCodeAt(i);
            if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.length) {
                var low = s.charCodeAt(i + 1);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                    ++i;
                }
            }
            if (u < 0x80)
                b.push(u);
            else if (u < 0x800)
                b.push(0xC0 | (u >> 6), 0x80 | (u & 63));
            else if (u < 0x10000)
                b.push(0xE0 | (u >> 12), 0x80 | ((u >> 6) & 63), 0x80 | (u & 63));
            else
                b.push(0xF0 | (u >> 18), 0x80 | ((u >> 12) & 63), 0x80 | ((u >> 6) & 63), 0x80 | (u & 63));
        }
        var p = _malloc(b.length + 1);
        HEAPU8.set(b, p);
        HEAPU8[p + b.length] = 0;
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
EM_JS(char*, zy_storage_set, (const char* item, const char* text), {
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
EM_JS(char*, zy_storage_move, (const char* item, const char* aside), {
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

EM_JS(void, zy_storage_warn, (const char* line), { console.warn(UTF8ToString(line)); });
// clang-format on

// Takes a text malloc'd by the page.
std::string take(char* p) {
    std::string s = p ? p : "";
    std::free(p);
    return s;
}

}  // namespace

StorageRead storageGet(const char* item, std::string& text, std::string& why) {
    char* value = nullptr;
    if (char* reason = zy_storage_get(item, &value)) {
        why = take(reason);
        return StorageRead::Blocked;
    }
    if (!value) return StorageRead::Missing;
    text = take(value);
    return StorageRead::Found;
}

bool storageSet(const char* item, const std::string& text, std::string& why) {
    if (char* reason = zy_storage_set(item, text.c_str())) {
        why = take(reason);
        return false;
    }
    return true;
}

bool storageMove(const char* item, const char* aside, std::string& why) {
    if (char* reason = zy_storage_move(item, aside)) {
        why = take(reason);
        return false;
    }
    return true;
}

void consoleWarn(const std::string& line) { zy_storage_warn(line.c_str()); }

}  // namespace zy::web
