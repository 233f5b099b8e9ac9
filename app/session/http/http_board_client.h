// The board client of the desktop game and the simulator: cpp-httplib's client on a thread of
// its own, one request at a time in the order asked, each with short timeouts, so the game never
// waits on the network (the simulator may choose to: BoardClient::take).
#pragma once

#include <memory>
#include <string>

#include "app/session/board_client.h"

namespace zy::app {

// `url` is http://HOST[:PORT] (boardUrl); the API's paths go after it.
std::unique_ptr<BoardClient> httpBoardClient(const std::string& url);

}  // namespace zy::app
