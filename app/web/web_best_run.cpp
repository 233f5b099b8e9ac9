// The browser's best run, and the page's calls about it (best_run.js).
#include "app/web/web_best_run.h"

#include <emscripten.h>

#include <string>

#include "app/session/build_id.h"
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
EM_JS(void, zy_best_run_notice, (const char* text), {
    if (Module.bestRunNotice) Module.bestRunNotice(UTF8ToString(text));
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

void setBestRunSession(app::Session* s) {
    session = s;
    zy_best_run_changed();  // the page can ask now whether the kept one plays
}

void bestRunNotice(const std::string& line) { zy_best_run_notice(line.c_str()); }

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

// Whether the kept best run is one this game plays (1), so that the page offers it for download as
// a playable run; a run of another version stays kept but is not offered (0), nor is none.
extern "C" EMSCRIPTEN_KEEPALIVE int zy_best_run_playable() {
    std::string text, why;
    if (zy::web::storageGet(zy::web::kItem, text, why) != zy::web::StorageRead::Found) return 0;
    return zy::app::recordingOrigin(text).kind == zy::app::RecordingOrigin::ours ? 1 : 0;
}
