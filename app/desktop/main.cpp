// zirhli: the desktop game (see desktop_app.h).
#include <chrono>
#include <iostream>

#include "app/desktop/desktop_app.h"
#include "app/desktop/options.h"
#include "platform/foundation/errors.h"

// Reads the command line and hands the options to run, whose result becomes the exit code; a bad
// argument ends with 2, help with 0.
int main(int argc, char** argv) {
    // Taken first, so the start-up figures include argument parsing.
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::string> args(argv + 1, argv + argc);
    bool help = false;
    zy::desktop::Options opts;
    try {
        opts = zy::desktop::parseArgs(args, help);
    } catch (const zy::InputError& e) {
        std::cerr << "zirhli: " << e.what() << "\n" << zy::desktop::usage();
        return 2;
    }
    if (help) {
        std::cout << zy::desktop::usage();
        return 0;
    }
    return zy::desktop::run(opts, started);
}
