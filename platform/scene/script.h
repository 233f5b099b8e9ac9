// Script: the base of every game class attached to a scene object.
//
// The hooks, in the order the engine runs them (the engine's code is platform/engine/engine.cpp;
// docs/architecture.md, "One frame", follows a frame through every layer):
//   load:   onCreate of every script (active or not), then onSceneStart of every script on an
//           active object. A script whose object is inactive at load, or an object made at run
//           time, runs onSceneStart before its first other hook once it is live.
//   frame:  input edges -> pointer events (onPress, onRelease, then the click's bound method)
//           -> each physics step due: onPhysicsStep of every live script, the simulation, then
//              onTriggerEntry / onContactBegin / onContactStay / onContactEnd
//           -> due callLater calls -> onFrame of every live script -> the component kinds'
//           frame hooks (the audio sources' clocks) -> deferred destruction.
//   paused: input edges -> pointer events -> onFrame of the live scripts whose class keeps it
//           while paused (ClassBuilder::framesWhilePaused) -> the component kinds' frame hooks,
//           told the frame is held -> deferred destruction; no time, no step, no delayed call.
//   quit:   the program is ending (Engine::notifyQuit, from the front end: the window closed, the
//           game asked to quit, the simulator's last frame, the browser page going away):
//           onQuit of every live script, in scene order, paused or not, with the scene still
//           whole; it is the last moment to store what would be lost. It runs once: a second
//           notice does nothing unless a frame has run since (a browser page that came back).
// Inactive objects and disabled scripts get no hooks. A callLater call still runs on an
// inactive object and is dropped when the object is destroyed.
#pragma once

#include <string>
#include <string_view>

#include "platform/foundation/math.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"

namespace zy {

class AdService;
class BoxCollider;
class ClassInfo;
class Input;
class Log;
class NumberFormat;
class Prefs;
class Random;
struct Services;

// What a trigger hook is told: the other collider and its object.
struct TriggerHit {
    BoxCollider& collider;
    SceneObject& object;
};

// What a contact hook is told: the other object (the other body's object, or the other
// collider's object when it has no body) and the other collider.
struct ContactHit {
    SceneObject& object;
    BoxCollider& collider;
};

class Script : public Component {
public:
    // Hooks (see the order above).
    virtual void onCreate() {}
    virtual void onSceneStart() {}
    virtual void onFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onTriggerEntry(const TriggerHit&) {}
    virtual void onContactBegin(const ContactHit&) {}
    virtual void onContactStay(const ContactHit&) {}
    virtual void onContactEnd(const ContactHit&) {}
    virtual void onPress() {}
    virtual void onRelease() {}
    virtual void onQuit() {}

    const ClassInfo& classInfo() const { return *info_; }
    const char* typeName() const override;
    bool started() const { return started_; }

protected:
    // The engine as a script sees it: its named services (engine/services.h), and short helpers
    // that forward to them.
    Services& services() const;
    Prefs& prefs() const;
    const Input& input() const;
    Random& random() const;
    const NumberFormat& numbers() const;
    AdService& ads() const;
    void log(std::string_view line) const;
    // Scaled frame time in onFrame, the step length in onPhysicsStep.
    float deltaTime() const;
    float unscaledDeltaTime() const;
    float timeScale() const;
    void setTimeScale(float s) const;
    void setGravity(Vec3 g) const;
    // Runs the registered method `method` of this script after `delay` seconds of game time.
    void callLater(std::string_view method, float delay);
    // First object in scene order with this name, active or not; nullptr when there is none.
    SceneObject* find(std::string_view name) const;
    // A copy of `original` (with its children, components and scripts) at a world pose.
    SceneObject& instantiate(const SceneObject& original, Vec3 position, Quat rotation) const;
    // Removes the object at the end of the frame.
    void destroy(SceneObject& obj) const;
    // Replaces the scene with the one of this build index at the end of the frame.
    void loadScene(int buildIndex) const;

private:
    friend class Engine;
    friend class Scene;
    friend class ClassInfo;
    const ClassInfo* info_ = nullptr;
    bool created_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    void onLiveChanged(bool live) override;
};

}  // namespace zy
