// The timeline's actions, one table: for each its name, how many arguments it takes, the checks of
// their values and of when the line may stand, what resolving it on the loaded scene means, what
// playing it does, and the rows the reference (docs/timeline.md) gives it. The parser, the player,
// `zirhli-sim --help` and the reference's test all read it; a new action is a row here.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/session/timeline.h"

namespace zy::app {

class TimelinePlayer;

// Throws the parser's InputError naming the file and the line; never returns.
using ActionFail = std::function<void(const std::string& why)>;
// A check of a parsed line (its argument count is right); `fail` says what is wrong. It may note
// what it read on the line (a `frames` line's count of frames).
using ActionCheck = std::function<void(Action& a, const ActionFail& fail)>;

enum class ActionTime {
    atItsFrame,  // applied at the start of its frame
    beforeLoad,  // read by the session before the scene loads (it stands at frame 0)
    coded,       // a `frames` line: its frames' durations and keys, one frame at a time
};

// What a recording's check resolves on the loaded scene before the first frame plays.
enum class ActionResolve { nothing, object, field, method, probe };

// Where the reference describes an action: its table of actions, of the lines before the scene
// loads, of the board's lines, or the recordings' text.
enum class ActionDocs { actions, beforeLoad, board, recordings };

struct ActionDocRow {
    ActionDocs where;
    std::string cells;  // the row's cells after the first bar, as written: " `dt S` | seconds ... |"
};

struct TimelineAction {
    std::string name{};
    int minArgs = 0, maxArgs = 0;
    bool restIsText = false;  // the second argument is the rest of the line (words joined by a space)
    bool pathArg = false;     // the first argument is a dotted path (its quotes kept for splitPath)
    ActionTime time = ActionTime::atItsFrame;
    ActionResolve resolve = ActionResolve::nothing;
    std::vector<ActionCheck> checks{};  // in order: the first that fails names the line's fault
    // Plays the line (atItsFrame only); `recorded`: the player writes the line into the session's
    // recording as written once it has played (an input records itself through the session).
    void (*play)(TimelinePlayer& player, const Action& a) = nullptr;
    bool recorded = false;
    std::string help{};  // its words in `zirhli-sim --help`
    std::vector<ActionDocRow> docs{};
};

// Every action, in the reference's order.
const std::vector<TimelineAction>& timelineActions();
// The action named so; null for none.
const TimelineAction* findAction(std::string_view name);
// The help's paragraph of actions, wrapped to lines of at most 100 characters.
std::string actionsHelp();
// The rows of one of the reference's tables, as Markdown lines ("| `dt S` | ... |").
std::vector<std::string> actionDocRows(ActionDocs where);

}  // namespace zy::app
