// zirhli-sim: the headless simulator (see simulator.h for the contract).
#include <iostream>

#include "app/sim/simulator.h"
#include "platform/foundation/errors.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool help = false;
    zy::sim::Options opts;
    try {
        opts = zy::sim::parseArgs(args, help);
    } catch (const zy::InputError& e) {
        // A bad command line exits with 2 and puts the usage on the error stream; requested help
        // exits with 0 and uses standard output.
        std::cerr << "zirhli-sim: " << e.what() << "\n" << zy::sim::usage();
        return 2;
    }
    if (help) {
        std::cout << zy::sim::usage();
        return 0;
    }
    // Must come before the run's first stream output.
    std::ios::sync_with_stdio(false);
    return zy::sim::run(opts, std::cout, std::cerr);
}
