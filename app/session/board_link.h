// BoardLink: the game's exchanges with an online board, between the scripts' requests
// (BoardDesk, platform/services/board_desk.h) and a BoardClient. It sends a finished run of the
// day's road with the player's name and device key, keeps it in the outbox when the network is
// not there (and sends what the outbox holds when asked to), follows a sent run until it is ranked
// or refused, reads the day's board, yesterday's and the player's own place, and fetches a row's
// recording to watch.
//
// Whatever it hands the game is a `board ...` timeline line (boardLine), applied to the desk by
// applyBoardLine at the start of a frame, which a recording of the session keeps, so the session
// replays without a network:
//   board on                               the front end reaches a board
//   board send STATUS ["DETAIL"]           how sending the run on the results goes
//   board read STATUS DAY                  a reading of the board (working: its rows are cleared)
//   board row today|yesterday RANK TOTAL ID "NAME"
//   board place RANK TOTAL                 the player's own place on the day's board (0: none)
// STATUS is one of none working sent ranked queued refused offline slow failed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/session/board_client.h"
#include "platform/services/board_desk.h"

namespace zy::app {

// Applies a `board` line's arguments to the desk; false with `why` for a line that does not read.
bool applyBoardLine(BoardDesk& desk, const std::vector<std::string>& args, std::string& why);
// The status's word in a line, and back.
const char* statusWord(BoardDesk::Status s);
std::optional<BoardDesk::Status> statusOf(const std::string& word);

// A player's name for the board: 1 to 16 letters, digits, spaces, '-', '_' and '.', not only
// spaces; returns it with the spaces at its ends taken off, or none.
std::optional<std::string> boardName(const std::string& text);

class BoardLink {
public:
    BoardLink(std::unique_ptr<BoardClient> client, std::unique_ptr<Outbox> outbox, bool wait);

    // The start of a frame: the replies that came back, as the lines that tell the game (each to
    // be applied and recorded), and a fetched recording to watch with its label.
    struct Delivery {
        std::vector<std::string> lines;
        std::optional<std::string> watch, watchLabel;
    };
    Delivery deliver(int64_t frame);

    // Sends a finished run (its recording) under `name` with the device's `key`; the lines it
    // gives tell the game at once.
    std::vector<std::string> send(const std::string& recording, int32_t total, const std::string& name,
                                  const std::string& key);
    // Sends what the outbox keeps (at start, and when the network is back).
    void sendKept(const std::string& key);
    std::vector<std::string> read(const std::string& today);
    std::vector<std::string> fetch(const std::string& id);

private:
    enum class Kind { submit, keptSubmit, status, board, yesterday, runOf, recording };
    struct Pending {
        Kind kind;
        std::string arg;   // the kept run's outbox id, the run's id, the day
        std::string text;  // a submission kept for the outbox if it does not go
    };
    std::unique_ptr<BoardClient> client_;
    std::unique_ptr<Outbox> outbox_;
    bool wait_;
    uint64_t nextTicket_ = 1;
    std::map<uint64_t, Pending> pending_;
    std::optional<std::string> following_;  // the sent run whose verdict is awaited
    int64_t askAgainAt_ = -1;               // the frame to ask about it next
    int asked_ = 0;
    std::string day_;

    void request(Kind kind, const std::string& method, const std::string& target, const std::string& body = {},
                 const std::string& arg = {}, const std::string& text = {});
    void answer(const BoardReply& r, const Pending& p, Delivery& out, int64_t frame);
};

}  // namespace zy::app
