// DeviceRequests: what the game asks of the device beyond the screen and the speakers: short
// vibrations (a knock, a crash) and keeping the screen awake while the player needs no hand on
// it. The requests are only wishes: a front end whose device can honour them takes them each
// frame (the browser page on a phone); the others let them be. The front end also says whether
// its device can vibrate at all (no, unless it says so), so that the game offers no switch for
// what nothing does. It lives across scene reloads.
#pragma once

#include <cstddef>
#include <vector>

namespace zy {

class DeviceRequests {
public:
    // The longest vibration one request may ask for; longer ones are cut to it.
    static constexpr int kMaxVibrationMs = 1000;
    // At most this many vibrations wait for a front end that takes none (the oldest go first).
    static constexpr std::size_t kMaxPending = 8;

    // Whether the device has a vibration motor the front end can drive (set by the front end
    // before the scene starts; the game reads it to show its switch). The requests below are
    // kept either way: they are the game's wishes, whatever the device does with them.
    void setCanVibrate(bool can) { canVibrate_ = can; }
    bool canVibrate() const { return canVibrate_; }

    // A vibration of `ms` milliseconds (1 to kMaxVibrationMs), unless vibrations are off.
    void vibrate(int ms);
    // The player's switch: off drops the vibrations that wait, and asks for none until on.
    void setVibrationOn(bool on);
    bool vibrationOn() const { return vibrationOn_; }
    // The vibrations asked for since the last take, oldest first; the list is then empty.
    std::vector<int> takeVibrations();
    // How many vibrations were asked for (and not refused by the switch) since the start.
    int vibrationsAsked() const { return asked_; }
    // Goes on from another device's counts (a replay of one run of many); nothing waits.
    void restore(bool vibrationOn, int asked, bool keepAwake) {
        vibrations_.clear();
        vibrationOn_ = vibrationOn;
        asked_ = asked;
        keepAwake_ = keepAwake;
    }

    // The screen stays awake while this is true.
    void setKeepAwake(bool awake) { keepAwake_ = awake; }
    bool keepAwake() const { return keepAwake_; }

private:
    std::vector<int> vibrations_;
    bool vibrationOn_ = true;
    bool canVibrate_ = false;
    int asked_ = 0;
    bool keepAwake_ = false;
};

}  // namespace zy
