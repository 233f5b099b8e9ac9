// OpenAL Soft voice device: one AL source per voice, one AL buffer per clip recipe (synthesised
// the first time it is needed, or for a whole scene at once by prepare). Native and web alike.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/synth.h"
#include "platform/audio/voice_mixer.h"
#include "platform/scene/asset.h"

namespace zy {

// The clips a scene holds (Scene::clips): what the device prepares buffers for.
using ClipList = std::vector<std::unique_ptr<AudioClip>>;

class OpenAlDevice : public VoiceDevice {
public:
    // Opens the default sound device. Returns nullptr (and says why in `why`) when there is
    // none: the game then runs silent.
    static std::unique_ptr<OpenAlDevice> open(std::string& why);
    ~OpenAlDevice() override;

    // Synthesises the buffers of these clips now (a scene's: at start rather than mid-run).
    // Errors in a recipe go to `errors`, one line each; such a clip stays silent.
    void prepare(const ClipList& clips, const std::function<void(const std::string&)>& errors);
    // The same a piece at a time, for a thread with nothing to spare (the browser's): the clips
    // are queued, in order, and synthesise() goes on with them. A clip started before its
    // turn is finished then. Errors go to `errors` as with prepare.
    void prepareLater(const ClipList& clips, const std::function<void(const std::string&)>& errors);
    // Goes on with the queued clips for about `seconds` of this thread's time (a slice of one
    // clip at the least); true once none is left.
    bool synthesise(double seconds);
    // Takes samples synthesised elsewhere (a worker thread) for a recipe, keyed by recipe text.
    void adopt(const std::string& recipeText, const std::vector<int16_t>& samples);
    const std::string& deviceName() const { return name_; }
    // Holds the device's output (a hidden browser tab) or lets it go on; a device without the
    // pause extension stays as it is.
    void setOutputPaused(bool paused);

    int newVoice() override;
    void freeVoice(int voice) override;
    void start(int voice, const AudioClip& clip, float offset, const VoiceParams& p) override;
    void update(int voice, const VoiceParams& p) override;
    void stop(int voice) override;

private:
    OpenAlDevice() = default;
    struct Handles;
    std::unique_ptr<Handles> al_;
    std::string name_;
    std::unordered_map<std::string, unsigned> buffers_;  // by recipe text
    std::vector<unsigned> sources_;                      // by voice id; 0 = free
    std::function<void(const std::string&)> errors_;
    struct Queued {
        std::string key, name;
        nlohmann::json recipe;
        std::unique_ptr<ClipSynthesis> work;  // begun: what synthesise has mixed so far
    };
    std::deque<Queued> queue_;
    unsigned buffer(const AudioClip& clip);
    // Ends a clip's synthesis (a queued one from where it got to): its buffer, 0 when broken.
    unsigned finish(const std::string& key, const std::string& name, const nlohmann::json& recipe,
                    std::unique_ptr<ClipSynthesis> work);
    unsigned upload(const std::vector<int16_t>& samples);
    unsigned upload(const ClipSynthesis& clip);  // the finished clip
};

}  // namespace zy
