// The browser's best run: kept in the page's localStorage item "zirhli-yol/best-run" (one
// setItem replaces it whole, at once, as the store's own item is written), offered to the page
// for download, and a recording the page is given (a chosen or dropped file) played in the game.
#pragma once

#include <memory>
#include <string>

#include "app/session/best_run.h"

namespace zy::app {
class Session;
}

namespace zy::web {

std::unique_ptr<app::BestRunStore> makeLocalStorageBestRun();
// The session the page's calls reach (zy_watch); null: none yet.
void setBestRunSession(app::Session* session);
// Shows the player a line about the best run or a watched file on the page ("Bu koşu izlenemiyor: ...").
void bestRunNotice(const std::string& line);

}  // namespace zy::web
