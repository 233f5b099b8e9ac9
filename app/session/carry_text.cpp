// A run's head: the carry-over items, written and read exactly (shortest round-trip numbers).
#include "app/session/carry_text.h"

#include <functional>
#include <map>

#include "app/session/timeline.h"  // quoteArgument
#include "platform/foundation/number_text.h"

namespace zy::app {

namespace {

std::string flag(bool b) { return b ? "1" : "0"; }

bool readFlag(const std::string& t, bool& b) {
    // Only the exact texts "0" and "1" are taken, and `b` keeps its value when anything else is
    // refused.
    if (t != "0" && t != "1") return false;
    b = t == "1";
    return true;
}

// Finite numbers only: a clock or a scale that is not a number has no run behind it.
template <class F>
bool readFinite(const std::string& t, F& v) {
    // x - x is 0 for every finite number, but NaN for an infinity or a NaN, and NaN never equals
    // 0. `v` is written only once the value has passed.
    F x{};
    if (!readNumber(t, x) || !(x - x == 0)) return false;
    v = x;
    return true;
}

// One carry item's two directions. `write` must give exactly `values` arguments, separated by
// spaces, in the order `read` takes them by index; a change to one needs the same change in the
// other two.
struct Item {
    size_t values;
    std::function<std::string(const CarryOver&)> write;
    std::function<bool(const std::vector<std::string>&, CarryOver&)> read;  // values only
};

// Built on the first call and shared by writing and reading. The map sorts by name, so the lines
// come out as ads, clock, flags, gravity, keys, random, scale, vibrations, whatever the order
// below.
const std::map<std::string, Item>& items() {
    static const std::map<std::string, Item> m = {
        {"clock",
         {5,
          [](const CarryOver& c) {
              // The three counts are whole numbers; the two times go through shortestText so that
              // they read back as the same values.
              return std::to_string(c.frames) + " " + std::to_string(c.steps) + " " + std::to_string(c.callSeq) + " " +
                     shortestText(c.time) + " " + shortestText(c.realTime);
          },
          [](const std::vector<std::string>& v, CarryOver& c) {
              // Values are stored as they are read, so a bad fourth value leaves the first three
              // already changed in `c`. This holds for the other items with several values too.
              return readNumber(v[0], c.frames) && readNumber(v[1], c.steps) && readNumber(v[2], c.callSeq) &&
                     readFinite(v[3], c.time) && c.time >= 0 && readFinite(v[4], c.realTime) && c.realTime >= 0;
          }}},
        {"scale",
         {1, [](const CarryOver& c) { return shortestText(c.timeScale); },
          [](const std::vector<std::string>& v, CarryOver& c) {
              // Zero is a valid scale; negative ones and those above 1000 are refused.
              return readFinite(v[0], c.timeScale) && c.timeScale >= 0 && c.timeScale <= 1000;
          }}},
        {"gravity",
         {3,
          [](const CarryOver& c) {
              return shortestText(c.gravity.x) + " " + shortestText(c.gravity.y) + " " + shortestText(c.gravity.z);
          },
          [](const std::vector<std::string>& v, CarryOver& c) {
              return readFinite(v[0], c.gravity.x) && readFinite(v[1], c.gravity.y) && readFinite(v[2], c.gravity.z);
          }}},
        {"random",
         {2, [](const CarryOver& c) { return std::to_string(c.random.state) + " " + std::to_string(c.random.inc); },
          [](const std::vector<std::string>& v, CarryOver& c) {
              // PCG's increment is odd.
              return readNumber(v[0], c.random.state) && readNumber(v[1], c.random.inc) && (c.random.inc & 1u);
          }}},
        {"ads",
         {7,
          [](const CarryOver& c) {
              // The id is free text, so it is quoted to stay one argument. If quoteArgument gives
              // nothing, an empty pair of quotes keeps the line at seven values.
              const auto id = quoteArgument(c.ads.gameId);
              return flag(c.ads.initialised) + " " + flag(c.ads.testMode) + " " + (id ? *id : "\"\"") + " " +
                     shortestText(c.ads.untilReady) + " " + shortestText(c.ads.showLeft) + " " +
                     std::to_string(c.ads.shows) + " " +
                     (c.ads.forced ? (*c.ads.forced ? "ready" : "notready") : "service");
          },
          [](const std::vector<std::string>& v, CarryOver& c) {
              c.ads.gameId = v[2];
              // `forced` has three states: unset is "service", true is "ready" and false is
              // "notready". Any other word refuses the line.
              if (v[6] == "service")
                  c.ads.forced.reset();
              else if (v[6] == "ready" || v[6] == "notready")
                  c.ads.forced = v[6] == "ready";
              else
                  return false;
              // The two times need only be finite and may be negative; the count of shows may not.
              return readFlag(v[0], c.ads.initialised) && readFlag(v[1], c.ads.testMode) &&
                     readFinite(v[3], c.ads.untilReady) && readFinite(v[4], c.ads.showLeft) &&
                     readNumber(v[5], c.ads.shows) && c.ads.shows >= 0;
          }}},
        {"keys",
         {2, [](const CarryOver& c) { return std::to_string(c.keysRaw) + " " + std::to_string(c.keysHeld); },
          [](const std::vector<std::string>& v, CarryOver& c) {
              // One bit for each key below Key::Count. Were Count 3, kAll would be 7 and a value
              // of 8 would be refused as naming a key that does not exist.
              constexpr unsigned kAll = (1u << static_cast<unsigned>(Key::Count)) - 1;
              return readNumber(v[0], c.keysRaw) && readNumber(v[1], c.keysHeld) && c.keysRaw <= kAll &&
                     c.keysHeld <= kAll;
          }}},
        {"flags",
         {8,
          [](const CarryOver& c) {
              return flag(c.paused) + " " + flag(c.focused) + " " + flag(c.quitRequested) + " " + flag(c.soundOff) +
                     " " + flag(c.quiet) + " " + flag(c.vibrationOn) + " " + flag(c.keepAwake) + " " +
                     flag(c.playbackAvailable);
          },
          [](const std::vector<std::string>& v, CarryOver& c) {
              // The eight flags are told apart by position only, so this order must stay the same
              // as in the writer above.
              return readFlag(v[0], c.paused) && readFlag(v[1], c.focused) && readFlag(v[2], c.quitRequested) &&
                     readFlag(v[3], c.soundOff) && readFlag(v[4], c.quiet) && readFlag(v[5], c.vibrationOn) &&
                     readFlag(v[6], c.keepAwake) && readFlag(v[7], c.playbackAvailable);
          }}},
        {"vibrations",
         {1, [](const CarryOver& c) { return std::to_string(c.vibrations); },
          [](const std::vector<std::string>& v, CarryOver& c) {
              return readNumber(v[0], c.vibrations) && c.vibrations >= 0;
          }}},
    };
    return m;
}

}  // namespace

std::vector<std::string> carryLines(const CarryOver& c) {
    std::vector<std::string> out;
    for (const auto& [name, item] : items()) out.push_back("carry " + name + " " + item.write(c));
    return out;
}

// Finds the item by name, checks how many values it has, then lets the item's own reader check and
// store them. After a false return `c` may be partly changed, so a caller should not go on using
// it.
bool readCarry(const std::vector<std::string>& args, CarryOver& c, std::string& why) {
    if (args.empty()) {
        why = "'carry' needs an item";
        return false;
    }
    const auto it = items().find(args[0]);
    if (it == items().end()) {
        // The names are gathered from the table itself, so the message lists a new item without a
        // change here.
        std::string names;
        for (const auto& [name, item] : items()) names += (names.empty() ? "" : ", ") + name;
        why = "unknown carry item '" + args[0] + "' (" + names + ")";
        return false;
    }
    const std::vector<std::string> values(args.begin() + 1, args.end());
    // The readers index their values without checking bounds, so the count must match before they
    // run. For example `carry random 5` stops here with "takes 2 values, found 1".
    if (values.size() != it->second.values) {
        why = "'carry " + args[0] + "' takes " + std::to_string(it->second.values) + " values, found " +
              std::to_string(values.size());
        return false;
    }
    if (!it->second.read(values, c)) {
        why = "'carry " + args[0] + "' has a value out of its range";
        return false;
    }
    return true;
}

}  // namespace zy::app
