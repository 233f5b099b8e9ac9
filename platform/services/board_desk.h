// BoardDesk: an online board of runs and the day's road as the scripts see them. The front end
// says whether it reaches a board, how the last exchange with it went and what it read; a
// script's control asks to start the day's road, to send the finished run, to read the board or
// to watch one of its runs, and the front end takes the requests after the frame. Answers are
// handed in at the start of a frame, so a run stays the same whatever the network does. It knows
// nothing of the network, of dates' meaning or of recordings: only these values. It lives across
// scene loads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zy {

struct BoardRow {
    int rank = 0;
    std::string name;
    int32_t total = 0;
    std::string id;  // the run's, to fetch its recording
};

class BoardDesk {
public:
    // How the last exchange went (what the board screen and the send control say).
    enum class Status { none, working, sent, ranked, queued, refused, offline, slow, failed };

    // --- the day's road ----------------------------------------------------------------------
    // The day whose road the run now played is on ("YYYY-MM-DD"); empty: an ordinary run.
    const std::string& runDay() const { return runDay_; }
    void setRunDay(std::string day) { runDay_ = std::move(day); }
    void requestDayRun() { dayRunRequested_ = true; }
    bool takeDayRunRequest() { return take(dayRunRequested_); }

    // --- the board ---------------------------------------------------------------------------
    bool available() const { return available_; }  // the front end reaches a board
    void setAvailable(bool a) { available_ = a; }
    void requestSend() { sendRequested_ = true; }
    bool takeSendRequest() { return take(sendRequested_); }
    void requestRead() { readRequested_ = true; }
    bool takeReadRequest() { return take(readRequested_); }
    void requestWatch(std::string id) { watchRequested_ = std::move(id); }
    std::optional<std::string> takeWatchRequest() {
        auto id = std::move(watchRequested_);
        watchRequested_.reset();
        return id;
    }

    // The answers (the front end's, at the start of a frame).
    Status sendStatus = Status::none;  // of the run now shown on the results
    std::string sendDetail;            // a refusal's reason, a place
    Status readStatus = Status::none;  // of the board screen's reading
    std::string day;                   // the board read: its day
    std::vector<BoardRow> today, yesterday;
    int place = 0;  // the player's own best place on the day's board (0: none)
    int32_t placeTotal = 0;

private:
    std::string runDay_;
    bool available_ = false;
    bool dayRunRequested_ = false, sendRequested_ = false, readRequested_ = false;
    std::optional<std::string> watchRequested_;
    static bool take(bool& flag) {
        const bool was = flag;
        flag = false;
        return was;
    }
};

}  // namespace zy
