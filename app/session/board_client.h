// The board client's seam: how a front end reaches an online board of runs. The session asks in
// requests (an HTTP method, a path with its query, a body) that never wait, and takes the replies
// that have come back at the start of a frame, so what the network does changes nothing inside a
// frame and a recording of the session holds every answer as a line of its own (board_link.h).
// The desktop game and the simulator reach the board with cpp-httplib on a thread of its own
// (http_board_client.h); the page with the browser's fetch. An unsent run waits in an Outbox (a
// folder beside the preferences, the page's storage) until the network is back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zy::app {

// The preferences key of the device's own key for the board (made at its first send). It owns
// the player's entries, so it is never written into a recording (which the board serves to
// anyone) nor into the state a recording's end names.
inline constexpr const char* kDeviceKeyPref = "AygıtAnahtarı";
// The player's name on the board (1 to 16 letters, digits, spaces, '-', '_', '.').
inline constexpr const char* kNamePref = "Ad";

struct BoardRequest {
    uint64_t ticket = 0;  // the reply carries it back
    std::string method;   // "GET" or "POST"
    std::string target;   // path and query: "/api/board?day=2027-01-03&limit=10"
    std::string body;     // a POST's (a run's recording)
};

struct BoardReply {
    static constexpr int kUnreachable = 0;  // no network, no server: nothing answered
    static constexpr int kTooSlow = -1;     // the board did not answer in time
    uint64_t ticket = 0;
    int status = kUnreachable;  // the HTTP status, or one of the two above
    std::string body;
};

class BoardClient {
public:
    virtual ~BoardClient() = default;
    // Starts a request; never waits for it.
    virtual void send(BoardRequest request) = 0;
    // The replies that have come back since the last call, in the order they came. `wait`: first
    // waits until every request sent has its reply (the simulator, whose frames take no time).
    virtual std::vector<BoardReply> take(bool wait) = 0;
};

// The runs kept to be sent when the network is back, each a text (board_link.cpp's form), and
// the board's id of the player's latest ranked run (for their place on a later visit).
class Outbox {
public:
    virtual ~Outbox() = default;
    virtual std::vector<std::pair<std::string, std::string>> list() = 0;  // (id, text), oldest first
    virtual void add(const std::string& text) = 0;
    virtual void remove(const std::string& id) = 0;
    virtual std::string mine() = 0;  // empty: none yet
    virtual void setMine(const std::string& id) = 0;
};

std::unique_ptr<Outbox> memoryOutbox();
// One file a run in `folder` (made when first needed), written whole and renamed into place.
std::unique_ptr<Outbox> folderOutbox(const std::string& folder);
// The outbox folder beside a preferences file: "unsent-runs" in its folder.
std::string outboxFolderFor(const std::string& prefsPath);

}  // namespace zy::app
