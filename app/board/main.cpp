// zirhli-board: the board server. One process: the HTTP API, a pool of verification workers (each
// replay in a child process of this binary, in its --verify mode) and the store.
#include <signal.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <thread>

#include "app/board/api.h"
#include "app/board/http.h"
#include "app/board/isolated.h"
#include "app/board/store.h"
#include "app/board/workers.h"

namespace {

// Turns the command line into either one replay or a running server. The verify mode leaves main()
// at once; otherwise parse() fills an Options or ends the process, and main() copies its values
// into the settings of the store, the workers, the API and the HTTP server, built in that order
// because each uses the ones before it. A submission wakes a worker through the callback given to
// the API. The main thread then stays in server.run() until the waiter thread receives a stop
// signal, and the objects are destroyed in reverse order.
const char* kUsage =
    "usage: zirhli-board --listen HOST:PORT --db sqlite:FILE|postgresql://USER@HOST/DB [options]\n"
    "  --workers N          verifications at once (default: the cores)\n"
    "  --queue N            runs waiting for verification before submissions get 503 (default 1000)\n"
    "  --threads N          connections served at once (default 32)\n"
    "  --rate N             submissions a minute per address (default 10)\n"
    "  --verify-seconds S   a replay's CPU time (default 120; it is killed after 1.25 times that)\n"
    "  --verify-memory-mb M a replay's address space (default 256)\n"
    "  --claim-seconds S    a claimed run returns to the queue after this (default: twice a replay's limit)\n"
    "  --trust-proxy        take the client's address from X-Real-IP of a proxy on loopback (nginx)\n"
    "The PostgreSQL password comes from ~/.pgpass or PGPASSFILE, never the command line.\n"
    "API: docs/board.md in the source tree.\n";

// Two zeros mean "not given": workers becomes the number of cores at the end of parse(), and
// claimSeconds is worked out in main() from the child's wall time. The command line cannot set
// either to 0, since number() takes them from 1 up.
struct Options {
    std::string host = "127.0.0.1", db;
    int port = 8081, workers = 0, threads = 32, rate = 10;
    int64_t queue = 1000, memoryMb = 256;
    int verifySeconds = 120;
    double claimSeconds = 0;
    bool trustProxy = false;
};

// Does not return, so callers need no path for a bad value after calling it. The exit status 2
// tells a usage error from a failure while running, which is 1.
[[noreturn]] void bad(const std::string& why) {
    std::cerr << "zirhli-board: " << why << "\n" << kUsage;
    std::exit(2);
}

// Takes `v` only when the whole of it is a number within lo..hi, both ends included; anything else
// ends the process through bad().
int64_t number(const std::string& opt, const std::string& v, int64_t lo, int64_t hi) {
    int64_t n = 0;
    size_t used = 0;
    try {
        n = std::stoll(v, &used);
    } catch (const std::exception&) {
        // Text that is no number, or one too big for 64 bits, lands here; 0 differs from the size
        // of any non-empty text, so the test below refuses it.
        used = 0;
    }
    // stoll stops at the first character it cannot use: "12x" gives used 2 against size 3 and is
    // refused. Empty text needs its own test, as used and size are both 0 there.
    if (used != v.size() || v.empty() || n < lo || n > hi)
        bad(opt + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not '" + v +
            "'");
    return n;
}

// A password on the command line shows in every process list: it goes in a .pgpass file.
bool holdsPassword(const std::string& url) {
    if (url.rfind("postgres", 0) != 0) return false;
    const size_t scheme = url.find("://");
    const size_t at = url.find('@');
    // The search starts after "://", so that the scheme's own slashes do not count as the start of
    // the path.
    const size_t slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    if (scheme != std::string::npos && at != std::string::npos && (slash == std::string::npos || at < slash) &&
        url.substr(scheme + 3, at - scheme - 3).find(':') != std::string::npos)
        return true;
    // A connection URL can also carry the password as a query parameter.
    return url.find("password=") != std::string::npos;
}

Options parse(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            std::exit(0);
        }
        if (a == "--trust-proxy") {
            o.trustProxy = true;
            continue;
        }
        // The options without a value are dealt with above; from here on each takes the next
        // argument, whatever it looks like.
        if (i + 1 >= args.size()) bad(a + " needs a value");
        const std::string& v = args[++i];
        if (a == "--listen") {
            // The last colon splits host from port, as an IPv6 host has colons of its own:
            // "[::1]:8081" splits at 5, and the brackets come off below to leave "::1".
            const size_t colon = v.rfind(':');
            if (colon == std::string::npos || colon == 0) bad("--listen takes HOST:PORT, not '" + v + "'");
            o.host = v.substr(0, colon);
            if (o.host.size() > 2 && o.host.front() == '[' && o.host.back() == ']')
                o.host = o.host.substr(1, o.host.size() - 2);  // [::1]:8081
            o.port = static_cast<int>(number(a, v.substr(colon + 1), 0, 65535));
        } else if (a == "--db")
            o.db = v;
        else if (a == "--workers")
            o.workers = static_cast<int>(number(a, v, 1, 256));
        else if (a == "--queue")
            o.queue = number(a, v, 1, 10000000);
        else if (a == "--threads")
            o.threads = static_cast<int>(number(a, v, 2, 1024));
        else if (a == "--rate")
            o.rate = static_cast<int>(number(a, v, 1, 100000));
        else if (a == "--verify-seconds")
            o.verifySeconds = static_cast<int>(number(a, v, 1, 86400));
        else if (a == "--verify-memory-mb")
            o.memoryMb = number(a, v, 64, 1 << 20);
        else if (a == "--claim-seconds")
            o.claimSeconds = static_cast<double>(number(a, v, 1, 86400 * 7));
        else
            bad("unknown option '" + a + "'");
    }
    if (o.db.empty()) bad("--db is needed");
    if (o.db.rfind("sqlite:", 0) != 0 && o.db.rfind("postgresql://", 0) != 0 && o.db.rfind("postgres://", 0) != 0)
        bad("--db is sqlite:FILE or postgresql://...");
    if (holdsPassword(o.db)) bad("--db holds a password: put it in ~/.pgpass (or PGPASSFILE) instead");
    // hardware_concurrency() may return 0 when the count is unknown, so at least one worker is
    // asked for.
    if (o.workers == 0) o.workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zy::board;
    std::vector<std::string> args(argv + 1, argv + argc);
    // Tested before parse(), which knows no --verify and would end the child with the usage text.
    if (!args.empty() && args[0] == "--verify")
        return verifyMain(std::vector<std::string>(args.begin() + 1, args.end()), gameVerifier());
    const Options o = parse(args);

    // SIGINT and SIGTERM end the server in order: every thread blocks them, one waits for them.
    sigset_t stopSignals;
    // The mask has to be set before the store, the workers and the server exist: a new thread
    // inherits its creator's mask, and a thread started earlier could still take the signal and
    // end the process at once.
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        const Verifier inner = gameVerifier();
        ChildLimits child;
        child.cpuSeconds = o.verifySeconds;
        // The wall limit leaves room above the CPU limit for a replay that has to wait for a core:
        // 120 s of CPU time give 155 s.
        child.wallSeconds = o.verifySeconds * 1.25 + 5;
        child.memoryMb = o.memoryMb;
        // A connection for each worker and a few for the requests (they wait for one when all are
        // busy): two servers of 16 workers stay within PostgreSQL's 100 connections.
        Store store(o.db, o.workers + std::min(o.threads, 8));
        WorkerDesc wd;
        wd.workers = o.workers;
        // Twice the wall limit by default (310 s for 155 s), so that a claim outlasts its replay
        // and no other worker takes the run meanwhile.
        wd.claimSeconds = o.claimSeconds > 0 ? o.claimSeconds : child.wallSeconds * 2;
        wd.limits.maxSeconds = 0;  // the child's own limits hold it
        // /proc/self/exe is Linux's link to the running binary, so the child is the same build as
        // the server. The server itself takes only the rules version from `inner`; the replay
        // happens in the child, which makes its own gameVerifier().
        Workers workers(store, childVerifier({"/proc/self/exe", "--verify"}, child, inner.rules), wd);
        ApiDesc ad;
        ad.maxPending = o.queue;
        ad.perMinute = o.rate;
        ad.rules = inner.rules;
        // Holds `workers` by reference, so the workers must be declared before the API and outlive
        // it.
        ad.submitted = [&workers] { workers.wake(); };
        Api api(store, ad);
        HttpDesc hd;
        hd.host = o.host;
        hd.port = o.port;
        hd.threads = o.threads;
        hd.trustProxy = o.trustProxy;
        HttpServer server(api, hd);
        // The port printed is the one bind() returns, not the one asked for, since --listen
        // accepts port 0.
        const int port = server.bind();
        std::cout << "zirhli-board: listening on " << o.host << ":" << port << ", "
                  << (store.dialect() == Dialect::sqlite ? "SQLite" : "PostgreSQL") << ", " << o.workers
                  << " verification workers, rules " << inner.rules << std::endl;
        // A stop signal sent before this thread runs is not lost: being blocked, it stays pending
        // until sigwait() takes it.
        std::thread waiter([&] {
            int sig = 0;
            sigwait(&stopSignals, &sig);
            server.stop();
        });
        server.run();
        ::kill(::getpid(), SIGTERM);  // the waiter, if the server stopped on its own
        // A joinable thread must be joined before it is destroyed. If the waiter already took a
        // signal, the SIGTERM just sent stays blocked and does no harm.
        waiter.join();
        std::cout << "zirhli-board: stopped" << std::endl;
    } catch (const DbError& e) {
        std::cerr << "zirhli-board: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "zirhli-board: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
