// GameClock: the time a script reads, and the one it may change (the time scale). The loop
// advances it; scripts and front ends read it.
#pragma once

#include <cstdint>

namespace zy {

class GameClock {
public:
    explicit GameClock(float fixedStep) : fixedStep_(fixedStep) {}

    double time() const { return time_; }          // scaled game time since the engine started
    double realTime() const { return realTime_; }  // real time since the engine started, pauses left out
    // Scaled frame time in onFrame, the step length in onPhysicsStep; 0 while paused.
    float deltaTime() const { return inStep_ ? fixedStep_ : frameDelta_; }
    float unscaledDeltaTime() const { return realDelta_; }  // 0 while paused
    // The real duration of this frame, paused or not (a countdown over a pause counts by it).
    float frameRealTime() const { return frameReal_; }
    float fixedStep() const { return fixedStep_; }  // seconds of game time per physics step
    uint64_t frameCount() const { return frames_; }
    uint64_t stepCount() const { return steps_; }

    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }

private:
    friend class Engine;  // the loop moves the clock
    double time_ = 0.0, realTime_ = 0.0;
    float timeScale_ = 1.0f;
    float fixedStep_;
    float frameDelta_ = 0.0f, realDelta_ = 0.0f, frameReal_ = 0.0f;
    bool inStep_ = false;
    uint64_t frames_ = 0, steps_ = 0;
};

}  // namespace zy
