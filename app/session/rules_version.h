// The version of the game's rules, which a recording names on its first line. A recording plays
// only under the rules it names: raise the number (by one) in the same change as anything that
// makes a recorded run play differently: a script's behaviour, a rule's constant, the scene's
// layout or settings, the physics, the frame loop, how a timeline line is applied. A comment, a
// text a player reads, a picture, a sound, the renderer or the page keep it. The reference runs
// under tests/data/runs/ replay to their recorded ends in CI and fail when an end moves while
// this number does not (then record them again: tools/record-reference-runs.sh).
#pragma once

namespace zy::app {

constexpr int kRulesVersion = 2;  // 2: the day's road and the board (their objects, the board lines)

}  // namespace zy::app
