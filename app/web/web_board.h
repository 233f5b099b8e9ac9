// The page's board: the browser's fetch to /api on the page's own origin (or ?board=URL), the
// runs kept unsent in the page's localStorage (item "zirhli-yol/unsent-runs"), sent again when
// the browser says the network is back (`online`), and the player's name asked with a prompt.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/session/board_client.h"

namespace zy::web {

// `base` is "" for the page's own origin, else http(s)://HOST[:PORT].
std::unique_ptr<app::BoardClient> makeFetchBoardClient(const std::string& base);
std::unique_ptr<app::Outbox> makeLocalStorageOutbox();
// Asks the player's name for the board in the language `language` ("tr", "en"); none when they
// give none.
std::optional<std::string> askBoardName(const std::string& language);

}  // namespace zy::web
