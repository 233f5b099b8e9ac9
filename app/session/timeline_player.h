// TimelinePlayer: plays a timeline on a session, frame by frame. Inputs go through the session's
// entry points (so a recording holds them as it holds a person's); the other actions write the
// engine and the scene directly, and the session's recording copies them.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "app/session/frame_code.h"
#include "app/session/timeline.h"
#include "platform/foundation/input.h"

namespace zy {
class SceneObject;
class Script;
}  // namespace zy

namespace zy::app {

class Session;

class TimelinePlayer {
public:
    // `dt`: the real duration of a frame until a `dt` line changes it.
    // `label` names the timeline in messages ("<label>:<line>: ..."); empty: "timeline line N".
    TimelinePlayer(Session& session, std::vector<Action> actions, float dt, std::string label = {});
    // Before the engine's frame `frame`: lets go of last frame's taps, applies the frame's
    // actions. Throws InputError naming the timeline line for one that names nothing.
    void beforeFrame(int64_t frame);
    // After that frame: prints the answers of its print actions.
    void afterFrame(std::ostream* out);
    // Resolves every line on the scene now loaded (objects, scripts, fields, methods, probes)
    // without applying any: throws InputError naming the first line that names nothing.
    void resolveAll();
    float dt() const { return dt_; }

private:
    Session& session_;
    std::vector<Action> actions_;
    std::map<int64_t, std::vector<const Action*>> byFrame_;
    // `frames` lines by their first frame; each is decoded when its first frame comes (one at a time).
    std::map<int64_t, const Action*> coded_;
    int64_t decodedFrom_ = -1;
    std::vector<CodedFrame> decoded_;
    std::vector<Key> tapsToRelease_;
    std::vector<const Action*> prints_;
    float dt_;
    std::string label_;

    void apply(const Action& a);
    void applyCoded(int64_t frame);
    bool reaches(const Action& a, SceneObject& control);
    [[noreturn]] void fail(const Action& a, const std::string& why) const;
    SceneObject& object(const Action& a, const std::string& name) const;
    Script& script(const Action& a, std::string& member) const;
    static std::string written(const Action& a);  // the line after its frame number, as written
    friend struct ActionPlays;                    // what each action does (timeline_actions.cpp)
};

}  // namespace zy::app
