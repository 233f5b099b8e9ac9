// Timeline files: one action per line, "<frame> <action> [args]". The simulator plays them, any
// front end can play one, and a recording (--record) is one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zy::app {

struct Action {
    int64_t frame = 0;
    std::string verb;               // its action's name (timeline_actions.h has them all)
    std::vector<std::string> args;  // quotes removed, except inside dotted paths (see splitPath)
    int line = 0;                   // 1-based line in the file
    std::string text;               // the line as written, for messages
    uint32_t codedFrames = 0;       // `frames`: how many frames the line holds
};

// The numbers a timeline and the command line may give: a frame lasts from a microsecond to
// 1000 s (`dt`, 1 / --fps), and `move` stays within a million units of the origin. Beyond them
// game time and positions lose their meaning (or become infinite).
constexpr double kMinFps = 0.001, kMaxFps = 1e6;
constexpr float kMaxFrameSeconds = 1000.0f;
constexpr float kMaxCoordinate = 1e6f;
// A line's frame number, and the last frame a `frames` line reaches, stay below 2^24 (a
// recording's limit); a timeline's text is at most 4 MiB.
constexpr int64_t kMaxTimelineFrame = int64_t{1} << 24;
constexpr size_t kMaxTimelineBytes = size_t{4} << 20;
// And it holds at most 2^17 lines (a recording's inputs other than the arrows and Space are a few
// a minute; its frame times take a line per 600 frames): what reading one keeps stays small.
constexpr size_t kMaxTimelineLines = size_t{1} << 17;

// Parses a whole timeline; throws InputError "<file>:<line>: <reason>".
std::vector<Action> parseTimeline(const std::string& text, const std::string& fileLabel);

// Splits an object path "name.Class.field" where the name may be written in double quotes
// ("Koruma Kalkanı".SürüsYap.x). Throws InputError on an unterminated quote.
std::vector<std::string> splitPath(const std::string& path);

// Reads and parses a timeline file ("-": standard input): a regular file (or the input) of at
// most kMaxTimelineBytes. Throws InputError.
std::vector<Action> readTimeline(const std::string& path);
// The same in two steps: the text (throws InputError), and the name messages give the file.
std::string readTimelineText(const std::string& path);
std::string timelineLabel(const std::string& path);

// Writes a text as one timeline argument: in double quotes when it holds a space or a '#', or is
// empty. nullopt when no timeline line can hold it (a double quote or a line break in it).
std::optional<std::string> quoteArgument(const std::string& text);
// Whether the text is "YYYY-MM-DD" of a real day (the Gregorian calendar's).
bool isDay(const std::string& text);

}  // namespace zy::app
