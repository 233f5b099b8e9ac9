// Playback: a front end's playback of a recorded run, as the scripts see it. The front end says
// whether a recording can be watched and whether this engine is playing one back; a script's
// control asks to watch, to end the playback or to change its speed, and the front end takes the
// requests after the frame. It knows nothing of recordings: only these flags.
#pragma once

namespace zy {

class Playback {
public:
    bool available() const { return available_; }  // a recording can be watched
    void setAvailable(bool a) { available_ = a; }
    bool watching() const { return watching_; }  // this engine plays a recording back
    void setWatching(bool w) { watching_ = w; }
    int speed() const { return speed_; }  // 1, 2 or 4 frames of the recording a frame
    void setSpeed(int s) { speed_ = s; }

    void requestWatch() { watchRequested_ = true; }
    void requestEnd() { endRequested_ = true; }
    // The front end: a request made since it last looked (and forgets it).
    bool takeWatchRequest() { return take(watchRequested_); }
    bool takeEndRequest() { return take(endRequested_); }

private:
    bool available_ = false, watching_ = false;
    bool watchRequested_ = false, endRequested_ = false;
    int speed_ = 1;
    static bool take(bool& flag) {
        const bool was = flag;
        flag = false;
        return was;
    }
};

}  // namespace zy
