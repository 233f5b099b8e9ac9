// Verification in a child process: the server's own binary, started in its verify mode, replays
// one recording under its own memory and CPU limits and writes its verdict on standard output;
// the parent kills it when it overruns its wall time. Whatever a recording does to a replay (an
// endless loop, memory without end, a crash), the server goes on.
#pragma once

#include <string>
#include <vector>

#include "app/board/verifier.h"

namespace zy::board {

struct ChildLimits {
    int64_t memoryMb = 256;    // the child's address space (not applied under the sanitizers)
    int cpuSeconds = 120;      // the child's CPU time
    double wallSeconds = 150;  // the parent kills it after this
};

// A verifier that runs `command` (the program and its first arguments; the verify mode's options
// follow) for each recording. The rules version is the one the in-process verifier names.
Verifier childVerifier(std::vector<std::string> command, const ChildLimits& limits, const std::string& rules);

// The verify mode (zirhli-board --verify): applies the limits its arguments give, reads a recording
// on standard input, writes the verdict of `inner` as one JSON line on standard output. Returns
// the exit status.
int verifyMain(const std::vector<std::string>& args, const Verifier& inner);

// A verdict as the child writes it and the parent reads it.
std::string verdictJson(const RunVerdict& v);
RunVerdict verdictFromJson(const std::string& text);

}  // namespace zy::board
