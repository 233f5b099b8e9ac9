// The board's ranking rules and UTC days.
#include "app/board/ranking.h"

#include <ctime>

namespace zy::board {

// Works out UTC dates and judges a replayed run against them, the limits and the claim. decide()
// tests in a fixed order and the first failure gives the reason. Division rounds towards zero, so
// a negative remainder takes one second more: -1 ms becomes second -1, in 1969-12-31.
std::string utcDay(int64_t ms) {
    const std::time_t t = static_cast<std::time_t>(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
    std::tm tm{};
    gmtime_r(&t, &tm);
    char out[16];
    std::strftime(out, sizeof out, "%Y-%m-%d", &tm);
    return out;
}

std::string dayBefore(int64_t ms) { return utcDay(ms - 86400000); }

bool isDay(const std::string& s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (s[i] < '0' || s[i] > '9') return false;
    // timegm() carries an impossible day into the next month, so only a real date survives the
    // round trip through utcDay().
    std::tm tm{};
    tm.tm_year = std::stoi(s.substr(0, 4)) - 1900;
    tm.tm_mon = std::stoi(s.substr(5, 2)) - 1;
    tm.tm_mday = std::stoi(s.substr(8, 2));
    tm.tm_hour = 12;
    if (tm.tm_year < 0 || tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1) return false;
    const std::time_t t = timegm(&tm);
    return utcDay(static_cast<int64_t>(t) * 1000) == s;  // 2027-02-30 comes back as March
}

Outcome decide(const RunVerdict& v, int64_t bytes, int64_t claimed, int64_t sentMs, const std::string& rules,
               const RunLimits& limits) {
    Outcome o;
    o.day = v.day;
    o.total = v.total;
    o.state = v.state;
    // A refused outcome keeps the day, total and state set above.
    auto refuse = [&o](const char* why) {
        o.ranked = false;
        o.reason = why;
        return o;
    };
    // Stays first: a recording over the byte limit is never replayed, so its verdict is empty and
    // would otherwise read as "does not replay".
    if (bytes > limits.maxBytes || v.frames > limits.maxFrames) return refuse(reasons::tooLarge);
    if (v.rules.empty()) return refuse(reasons::noReplay);  // not a recording at all
    if (v.rules != rules) return refuse(reasons::otherVersion);
    if (!v.day || (*v.day != utcDay(sentMs) && *v.day != dayBefore(sentMs))) return refuse(reasons::otherDay);
    if (!v.replays) return refuse(reasons::noReplay);
    if (v.total != claimed) return refuse(reasons::totalDiffers);
    o.ranked = true;
    return o;
}

}  // namespace zy::board
