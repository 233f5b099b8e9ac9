// The engine's seeded random generator: the same seed gives the same draws on every machine
// (no std:: distributions, whose results differ between standard libraries).
#pragma once

#include <cstdint>

namespace zy {

class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);
    // Integer in [lo, hiExclusive); lo when the range is empty.
    int32_t range(int32_t lo, int32_t hiExclusive);
    // Float in [lo, hi], both ends included.
    float rangeFloat(float lo, float hi);
    uint32_t next();

    // The generator's whole state, to go on from it elsewhere (a replay of one run of many).
    struct State {
        uint64_t state = 0, inc = 0;
    };
    State saved() const { return {state_, inc_}; }
    void restore(State s) {
        state_ = s.state;
        inc_ = s.inc;
    }

private:
    uint64_t state_ = 0, inc_ = 0;
};

}  // namespace zy
