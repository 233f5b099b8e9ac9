// The board's own rules, apart from any replay: which verdicts are ranked, names, days, the rate.
#include <gtest/gtest.h>

#include "app/board/api.h"
#include "app/board/names.h"
#include "app/board/ranking.h"

namespace zy::board {
namespace {

constexpr int64_t kNoon = 1767441600000;  // 2026-01-03 12:00 UTC
const char* kRules = "rules-A";

RunVerdict good() {
    RunVerdict v;
    v.replays = true;
    v.rules = kRules;
    v.day = "2026-01-03";
    v.frames = 5000;
    v.total = 178;
    v.state = "5000 frames, game time 80, state 0123";
    return v;
}

TEST(BoardRules, a_run_is_ranked_only_on_its_day_version_replay_and_total) {
    struct Case {
        const char* what;
        void (*change)(RunVerdict&, int64_t& claimed, int64_t& bytes);
        const char* reason;  // "" = ranked
    };
    const Case cases[] = {
        {"today's road", [](RunVerdict&, int64_t&, int64_t&) {}, ""},
        {"yesterday's road", [](RunVerdict& v, int64_t&, int64_t&) { v.day = "2026-01-02"; }, ""},
        {"the day before yesterday", [](RunVerdict& v, int64_t&, int64_t&) { v.day = "2026-01-01"; },
         "another day's road"},
        {"tomorrow's road", [](RunVerdict& v, int64_t&, int64_t&) { v.day = "2026-01-04"; }, "another day's road"},
        {"no day: the ordinary road", [](RunVerdict& v, int64_t&, int64_t&) { v.day.reset(); }, "another day's road"},
        {"another rules version", [](RunVerdict& v, int64_t&, int64_t&) { v.rules = "rules-B"; }, "another version"},
        {"another version that does not replay either",
         [](RunVerdict& v, int64_t&, int64_t&) {
             v.rules = "rules-B";
             v.replays = false;
         },
         "another version"},
        {"not a recording", [](RunVerdict& v, int64_t&, int64_t&) { v = RunVerdict(); }, "does not replay"},
        {"ends elsewhere", [](RunVerdict& v, int64_t&, int64_t&) { v.replays = false; }, "does not replay"},
        {"a total claimed higher", [](RunVerdict&, int64_t& c, int64_t&) { c = 179; }, "total differs"},
        {"a total claimed lower", [](RunVerdict&, int64_t& c, int64_t&) { c = 0; }, "total differs"},
        {"over the frame limit", [](RunVerdict& v, int64_t&, int64_t&) { v.frames = (1 << 24) + 1; }, "too large"},
        {"over the byte limit", [](RunVerdict&, int64_t&, int64_t& b) { b = (4 << 20) + 1; }, "too large"},
    };
    for (const Case& c : cases) {
        RunVerdict v = good();
        int64_t claimed = 178, bytes = 1000;
        c.change(v, claimed, bytes);
        const Outcome o = decide(v, bytes, claimed, kNoon, kRules, RunLimits{});
        EXPECT_EQ(o.ranked, std::string(c.reason).empty()) << c.what;
        EXPECT_EQ(o.reason, c.reason) << c.what;
    }
    // The days are the UTC days of the moment it was sent, not of the moment it is checked.
    RunVerdict late = good();
    EXPECT_TRUE(decide(late, 1000, 178, kNoon + 36 * 3600000 - 1, kRules, {}).ranked);  // 01-04 23:59:59
    EXPECT_FALSE(decide(late, 1000, 178, kNoon + 36 * 3600000, kRules, {}).ranked);     // 01-05 00:00
}

TEST(BoardRules, names_are_normalised_and_checked) {
    struct Case {
        const char* raw;
        const char* kept;  // nullptr: refused
    };
    const Case cases[] = {
        {"Ayşe", "Ayşe"},
        {"İSMAİL çığ", "İSMAİL çığ"},
        {"  Ali   Veli ", "Ali Veli"},    // ends dropped, a run of spaces made one
        {"Jose\xCC\x81", "Jos\xC3\xA9"},  // e + combining acute: NFC's é
        {"a-b_c.d 42", "a-b_c.d 42"},
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},  // 16
        {"ŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞ", "ŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞŞ"},  // 16 letters, 32 bytes
        {"ABCDEFGHIJKLMNOPQ", nullptr},            // 17
        {"", nullptr},
        {"   ", nullptr},
        {"a\tb", nullptr},
        {"a\nb", nullptr},
        {"a\x7f", nullptr},
        {"evil\xE2\x80\xAEgnp.exe", nullptr},  // right-to-left override
        {"x\xE2\x80\x8B", nullptr},            // zero-width space
        {"\xCC\x81x", nullptr},                // a mark with no letter before it
        {"a<b>", nullptr},
        {"a\"b", nullptr},
        {"\xF0\x9F\x98\x80", nullptr},  // an emoji
        {"\xC3", nullptr},              // broken UTF-8
        {"\xC0\xAF", nullptr},          // an overlong '/'
    };
    for (const Case& c : cases) {
        std::string why;
        const auto got = normaliseName(c.raw, why);
        if (c.kept) {
            ASSERT_TRUE(got) << c.raw << ": " << why;
            EXPECT_EQ(*got, c.kept);
        } else {
            EXPECT_FALSE(got) << c.raw;
            EXPECT_FALSE(why.empty()) << c.raw;
        }
    }
}

TEST(BoardRules, days_are_real_dates) {
    for (const char* d : {"2027-01-03", "2028-02-29", "1999-12-31"}) EXPECT_TRUE(isDay(d)) << d;
    for (const char* d : {"2027-02-29", "2027-13-01", "2027-00-10", "2027-1-03", "27-01-03", "2027-01-03 ", "x", ""})
        EXPECT_FALSE(isDay(d)) << d;
    EXPECT_EQ(utcDay(kNoon), "2026-01-03");
    EXPECT_EQ(dayBefore(kNoon), "2026-01-02");
}

TEST(BoardRules, ten_submissions_a_minute_per_address) {
    int64_t now = 1000000;
    RateLimit rate(10, [&] { return now; });
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(rate.allow("a")) << i;
    EXPECT_FALSE(rate.allow("a"));
    EXPECT_TRUE(rate.allow("b"));  // another address has its own ten
    now += 59999;
    EXPECT_FALSE(rate.allow("a"));
    now += 1;
    EXPECT_TRUE(rate.allow("a"));  // a minute after the first
    // The table is bounded: past its size a new address waits until one has been quiet a minute.
    RateLimit small(
        10, [&] { return now; }, 2);
    EXPECT_TRUE(small.allow("x"));
    EXPECT_TRUE(small.allow("y"));
    EXPECT_FALSE(small.allow("z"));
    EXPECT_TRUE(small.allow("x"));  // those it holds go on
    now += 60001;
    EXPECT_TRUE(small.allow("z"));
}

}  // namespace
}  // namespace zy::board
