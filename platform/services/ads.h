// AdService: a stand-in for a video-advertisement service. It becomes ready a set real time after
// initialise; show() puts up a full-screen advertisement of its own for a few seconds, after which
// the next video loads and is ready again after the same delay. It lives across scene reloads.
#pragma once

#include <optional>
#include <string>

namespace zy {

class AdService {
public:
    struct Settings {
        float readyDelay = 2.0f;   // seconds of real time from initialise (or a show's end) to ready
        float showSeconds = 3.0f;  // how long an advertisement covers the screen
    };
    AdService() = default;
    explicit AdService(Settings s) : settings_(s) {}

    void initialise(const std::string& gameId, bool testMode);
    bool isReady(const std::string& placement) const;
    void show();

    // Engine: real time passes.
    void advance(float realDt);
    // Simulator: force the answer of isReady from now on (nullopt: the service decides).
    void forceReady(std::optional<bool> answer) { forced_ = answer; }

    bool initialised() const { return initialised_; }
    bool showing() const { return showLeft_ > 0.0f; }
    float showProgress() const;  // 0..1 through the advertisement being shown
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }
    int showCount() const { return shows_; }

    // Everything the service holds, to go on from it elsewhere (a replay of one run of many).
    struct State {
        bool initialised = false, testMode = false;
        std::string gameId;
        float untilReady = 0.0f, showLeft = 0.0f;
        int shows = 0;
        std::optional<bool> forced;
    };
    State saved() const { return {initialised_, testMode_, gameId_, untilReady_, showLeft_, shows_, forced_}; }
    void restore(const State& s) {
        initialised_ = s.initialised;
        testMode_ = s.testMode;
        gameId_ = s.gameId;
        untilReady_ = s.untilReady;
        showLeft_ = s.showLeft;
        shows_ = s.shows;
        forced_ = s.forced;
    }

private:
    Settings settings_;
    bool initialised_ = false;
    bool testMode_ = false;
    std::string gameId_;
    float untilReady_ = 0.0f;
    float showLeft_ = 0.0f;
    int shows_ = 0;
    std::optional<bool> forced_;
};

}  // namespace zy
