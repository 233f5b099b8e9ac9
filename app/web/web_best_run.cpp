// The browser's best run, and the page's calls about it (best_run.js).
#include "app/web/web_best_run.h"

#include <emscripten.h>

#include <string>

#include "app/session/session.h"
#include "app/web/page_storage.h"
#include "platform/foundation/errors.h"

namespace zy::web {

namespace {

constexpr const char* kItem = "zirhli-yol/best-run";
constexpr const char* kAside = "zirhli-yol/best-run.corrupt";
app::Session* session = nullptr;

// clang-format off (the body is JavaScript)
EM_JS(void, zy_best_run_changed, (), {
    if (Module.bestRunChanged) Module.bestRunChanged();
});
// clang-format on

class LocalStorageBestRun final : public app::BestRunStore {
public:
    std::string label() const override { return std::string("the page's ") + kItem; }
    std::optional<std::string> load(std::string& why) override {
        std::string text;
        if (storageGet(kItem, text, why) != StorageRead::Found) return std::nullopt;
        return text;
    }
    bool save(const std::string& text, std::string& why) override {
        if (!storageSet(kItem, text, why)) return false;
        zy_best_run_changed();
        return true;
    }
    bool setAside(std::string& where, std::string& why) override {
        where = std::string("the page's ") + kAside;
        if (!storageMove(kItem, kAside, why)) return false;
        zy_best_run_changed();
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
