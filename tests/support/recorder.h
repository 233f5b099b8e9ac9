// Test scripts that record what the engine does to them.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/scene/registry.h"

namespace zy::test {

// Every hook a Recorder receives, as "<label>.<hook>".
inline std::vector<std::string>& journal() {
    // One list for the whole test program, since a static in an inline function is shared by all
    // files that include it. Nothing here empties it, so entries of an earlier test stay until the
    // test clears it.
    static std::vector<std::string> j;
    return j;
}

struct Recorder : Script {
    std::string label;
    int32_t count = 0;
    bool failInFrame = false;
    bool failInQuit = false;
    Ref<SceneObject> target;
    // The strings given here are the names scenes and by-name calls use, so renaming a member
    // leaves them as they are.
    static void describe(ClassBuilder<Recorder>& c) {
        c.setting("label", &Recorder::label)
            .setting("failInFrame", &Recorder::failInFrame)
            .setting("failInQuit", &Recorder::failInQuit)
            .setting("target", &Recorder::target)
            .state("count", &Recorder::count)
            .method("Ping", &Recorder::Ping)
            .method("Activate", &Recorder::Activate);
    }
    void note(const char* hook) { journal().push_back(label + "." + hook); }
    void onCreate() override { note("onCreate"); }
    void onSceneStart() override { note("onSceneStart"); }
    void onFrame() override {
        note("onFrame");
        // The hook is noted before this line, so the journal holds "<label>.onFrame" even for a
        // frame that fails.
        if (failInFrame) target->setActive(true);  // unset target: throws
    }
    void onPhysicsStep() override { note("onPhysicsStep"); }
    void onPress() override { note("onPress"); }
    void onRelease() override { note("onRelease"); }
    void onQuit() override {
        note("onQuit");
        if (failInQuit) target->setActive(true);  // unset target: throws
    }
    void Ping() {
        ++count;
        note("Ping");
    }
    void Activate() { target->setActive(true); }
    // Test access to the protected engine services.
    void later(const char* method, float delay) { callLater(method, delay); }
};

// A Recorder that keeps its onFrame while the engine is paused (a pause controller).
struct PausedRecorder : Script {
    std::string label;
    static void describe(ClassBuilder<PausedRecorder>& c) {
        c.setting("label", &PausedRecorder::label).framesWhilePaused();
    }
    void onFrame() override { journal().push_back(label + ".onFrame"); }
    void onPhysicsStep() override { journal().push_back(label + ".onPhysicsStep"); }
};

inline Registry& testRegistry() {
    // Built on the first call and then shared: every caller gets a reference to the same registry.
    static Registry r = [] {
        Registry reg;
        reg.add<Recorder>("Recorder");
        reg.add<PausedRecorder>("PausedRecorder");
        return reg;
    }();
    return r;
}

inline EngineDesc quietDesc() {
    EngineDesc d;
    d.keepLog = true;
    return d;
}

inline std::vector<std::string> only(const std::string& hook) {
    std::vector<std::string> out;
    // Matches the end of an entry: "onFrame" keeps "a.onFrame" and drops "a.onPhysicsStep", in
    // journal order. The size check comes first because a hook longer than the entry would wrap
    // the unsigned subtraction and make compare throw. An empty hook keeps everything.
    for (auto& e : journal())
        if (e.size() >= hook.size() && e.compare(e.size() - hook.size(), hook.size(), hook) == 0) out.push_back(e);
    return out;
}

}  // namespace zy::test
