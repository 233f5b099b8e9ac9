// The browser's best run, and the page's calls about it (best_run.js).
#include "app/web/web_best_run.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "app/session/session.h"
#include "platform/foundation/errors.h"

namespace zy::web {

namespace {

constexpr const char* kItem = "zirhli-yol/best-run";
app::Session* session = nullptr;

// clang-format off (the bodies are JavaScript)
// The item's text in *value (malloc'd; null when there is none); the browser's reason when the
// storage cannot be read (malloc'd), else null.
EM_JS(char*, zy_best_run_get, (const char* item, char** value), {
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

// Replaces the item whole; on failure (the quota) it stays as it was and the reason comes back.
EM_JS(char*, zy_best_run_set, (const char* item, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(item), UTF8ToString(text));
        if (Module.bestRunChanged) Module.bestRunChanged();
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

std::string take(char* p) {
    std::string s = p ? p : "";
    std::free(p);
    return s;
}

class LocalStorageBestRun final : public app::BestRunStore {
public:
    std::string label() const override { return std::string("the page's ") + kItem; }
    std::optional<std::string> load(std::string& why) override {
        char* value = nullptr;
        if (char* fault = zy_best_run_get(kItem, &value)) {
            why = take(fault);
            return std::nullopt;
        }
        if (!value) return std::nullopt;
        return take(value);
    }
    bool save(const std::string& text, std::string& why) override {
        if (char* fault = zy_best_run_set(kItem, text.c_str())) {
            why = take(fault);
            return false;
        }
        return true;
    }
};

}  // namespace

std::unique_ptr<app::BestRunStore> makeLocalStorageBestRun() { return std::make_unique<LocalStorageBestRun>(); }

void setBestRunSession(app::Session* s) { session = s; }

}  // namespace zy::web

// The page hands a recording (a chosen or dropped best-run file) to play in the game: "" when it
// plays, else why it does not (another build's, not a recording); nothing is stored either way.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zy_watch(const char* text) {
    static std::string answer;
    answer.clear();
    if (!zy::web::session) return (answer = "the game has not started").c_str();
    try {
        zy::web::session->watch(text, "the chosen file");
    } catch (const zy::InputError& e) {
        answer = e.what();
    }
    return answer.c_str();
}
