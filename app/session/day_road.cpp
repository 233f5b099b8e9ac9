// The day's road: its seed, the dates it goes by.
#include "app/session/day_road.h"

#include <ctime>

#include "app/session/carry_text.h"
#include "platform/engine/engine.h"

namespace zy::app {

uint64_t dayRoadSeed(const std::string& day) {
    uint64_t h = 1469598103934665603ull;
    // Bytes are taken as unsigned, so one above 127 is not sign-extended into the high bits; the
    // multiplication wraps modulo 2^64.
    for (unsigned char ch : "zirhli-yol day " + day) h = (h ^ ch) * 1099511628211ull;
    return h;
}

Random::State dayRoadState(const std::string& day) { return Random(dayRoadSeed(day)).saved(); }

namespace {

std::string dateText(const std::tm& t) {
    char s[40];  // room for any int the fields could hold (GCC's -Wformat-truncation counts on it)
    std::snprintf(s, sizeof s, "%04d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    return s;
}

}  // namespace

std::string utcToday() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    gmtime_r(&now, &t);
    return dateText(t);
}

// Needs a full "YYYY-MM-DD": the fields are cut at fixed places and stoi throws on text that is
// not a number. "2025-01-01" becomes month 0, day 0 of 2025, which timegm turns into 2024-12-31.
std::string dayBefore(const std::string& day) {
    std::tm t{};
    t.tm_year = std::stoi(day.substr(0, 4)) - 1900;
    t.tm_mon = std::stoi(day.substr(5, 2)) - 1;
    t.tm_mday = std::stoi(day.substr(8, 2)) - 1;  // timegm makes the 0th the month before's last
    t.tm_hour = 12;
    const std::time_t at = timegm(&t);
    std::tm out{};
    gmtime_r(&at, &out);
    return dateText(out);
}

std::optional<std::string> dayRoadOf(const std::vector<Action>& recording) {
    std::optional<std::string> day;
    std::optional<Random::State> state;
    for (const Action& a : recording) {
        // Only the head, at frame 0, counts; if it repeats a line, the last readable one wins.
        if (a.frame != 0) continue;
        if (a.verb == "day") day = a.args[0];
        if (a.verb == "carry" && a.args[0] == "random") {
            // A scratch CarryOver takes the line, and its generator state is used only if the
            // whole line was read.
            CarryOver c;
            std::string why;
            if (readCarry(a.args, c, why)) state = c.random;
        }
    }
    if (!day || !state) return std::nullopt;
    const Random::State want = dayRoadState(*day);
    // The day is only a claim until both halves of the carried state equal those its seed gives.
    if (state->state != want.state || state->inc != want.inc) return std::nullopt;
    return day;
}

}  // namespace zy::app
