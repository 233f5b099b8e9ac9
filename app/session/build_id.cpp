// What a recording is made by: its first line.
#include "app/session/build_id.h"

#include "platform/foundation/errors.h"
#include "platform/foundation/number_text.h"

namespace zy::app {

namespace {
// The trailing space belongs to the prefix: recordingOrigin cuts off exactly this text and expects
// the format number to begin at the next character.
constexpr const char* kFirstLinePrefix = "# zirhli-yol recording ";
}  // namespace

std::string recordingFirstLine() {
    return kFirstLinePrefix + std::to_string(kRecordingFormat) + " rules " + std::to_string(kRulesVersion);
}

// Searching backwards from position 0 can match only at the very start, so the rest of a long
// recording is not scanned.
bool isRecording(const std::string& text) { return text.rfind(kFirstLinePrefix, 0) == 0; }

// Works from the first line alone, and the format is settled before the rules are looked at: a
// line of another format returns early with "format N" in `rules`. With format 3, "rules 1" gives
// "1" there, and the kind then follows from comparing 1 with kRulesVersion.
RecordingOrigin recordingOrigin(const std::string& text) {
    RecordingOrigin o;
    if (!isRecording(text)) return o;
    std::string first = text.substr(0, text.find('\n'));
    // A recording saved with CRLF line ends would otherwise carry the '\r' into the text of its
    // last number.
    if (!first.empty() && first.back() == '\r') first.pop_back();
    const std::string told = first.substr(std::string(kFirstLinePrefix).size());
    const size_t sp = told.find(' ');
    int format = 0;
    // With no space after the number, `sp` is npos and substr takes all that is left, so a line
    // that ends at its format is still read.
    if (!readNumber(told.substr(0, sp), format) || format < 1) {
        o.kind = RecordingOrigin::unreadable;
        o.why = "its first line does not say which version of the game made it";
        return o;
    }
    if (format < kRecordingFormat) {
        // Formats 1 and 2 named a digest of the sources: always an older version.
        o.kind = RecordingOrigin::older;
        o.rules = "format " + std::to_string(format);
        o.why = "it was made by an older version of the game (recording format " + std::to_string(format) + ")";
        return o;
    }
    int rules = 0;
    const std::string rest = sp == std::string::npos ? std::string() : told.substr(sp + 1);
    if (format > kRecordingFormat) {
        o.kind = RecordingOrigin::newer;
        o.rules = "format " + std::to_string(format);
        o.why = "it was made by a newer version of the game (recording format " + std::to_string(format) + ")";
        return o;
    }
    // The prefix test comes first, so substr(6) is reached only when `rest` holds at least the six
    // characters of "rules ".
    if (rest.rfind("rules ", 0) != 0 || !readNumber(rest.substr(6), rules) || rules < 1) {
        o.kind = RecordingOrigin::unreadable;
        o.why = "its first line does not say which rules it was made under";
        return o;
    }
    o.rules = std::to_string(rules);
    if (rules == kRulesVersion) {
        o.kind = RecordingOrigin::ours;
        return o;
    }
    o.kind = rules < kRulesVersion ? RecordingOrigin::older : RecordingOrigin::newer;
    o.why = std::string("it was made by ") + (rules < kRulesVersion ? "an older" : "a newer") +
            " version of the game (rules " + std::to_string(rules) + ", this game plays rules " +
            std::to_string(kRulesVersion) + ")";
    return o;
}

void checkRecordingVersion(const std::string& text, const std::string& label) {
    const RecordingOrigin o = recordingOrigin(text);
    // Text that is no recording passes here along with our own; older, newer and unreadable ones
    // all throw, with `why` as the reason.
    if (o.kind == RecordingOrigin::ours || o.kind == RecordingOrigin::notRecording) return;
    throw InputError(label + ": a recording this game cannot replay exactly: " + o.why +
                     "; it is left as it is, not played");
}

}  // namespace zy::app
