// Runs the zirhli-sim binary (or any command) as a user would, capturing stdout, stderr and the exit code.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace zy::test {

struct SimResult {
    int code = -1;
    std::string out, err;
};

inline std::string shellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs a shell command line with `input` on standard input, capturing stdout, stderr and the exit code.
inline SimResult runCommand(const std::string& command, const std::string& input = {}) {
    namespace fs = std::filesystem;
    static int n = 0;
    const fs::path dir =
        fs::temp_directory_path() / ("zy-run-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    fs::create_directories(dir);
    const fs::path in = dir / "stdin.txt", out = dir / "out.txt", err = dir / "err.txt";
    std::ofstream(in) << input;
    const std::string cmd = command + " < " + shellQuote(in.string()) + " > " + shellQuote(out.string()) + " 2> " +
                            shellQuote(err.string());
    const int status = std::system(cmd.c_str());
    SimResult r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto slurp = [](const fs::path& p) {
        std::ifstream f(p);
        std::stringstream b;
        b << f.rdbuf();
        return b.str();
    };
    r.out = slurp(out);
    r.err = slurp(err);
    fs::remove_all(dir);
    return r;
}

// The whole of a file ("" when it cannot be read).
inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream b;
    b << f.rdbuf();
    return b.str();
}

// A path in the temporary folder that no other test process uses; nothing is there yet.
inline std::filesystem::path tempPath(const std::string& name) {
    const std::filesystem::path p =
        std::filesystem::temp_directory_path() / ("zy-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(p);
    return p;
}

// The comment line a recording ends with: frames, game time and the state's digest.
inline std::string recordingEnd(const std::string& recording) {
    const size_t at = recording.rfind("# end: ");
    return at == std::string::npos ? std::string() : recording.substr(at, recording.find('\n', at) - at);
}

// Runs zirhli-sim with `args` as they are; `timeline`, when given, is fed on standard input (--timeline -).
inline SimResult runSim(const std::string& args, const std::string& timeline = {}) {
    return runCommand(std::string(ZY_SIM_BINARY) + " " + args + (timeline.empty() ? "" : " --timeline -"), timeline);
}

}  // namespace zy::test
