// Child-process verification: posix_spawn, pipes, rlimits and the parent's deadline.
#include "app/board/isolated.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>

// Runs each replay in a process of its own, so that a crash, a runaway loop or too much memory
// ends the child and not the server. In the server, childVerifier wraps runChild, which spawns the
// command, lets talk send the recording and collect the answer through pipes, then reaps the
// child. In the child, verifyMain applies the limits it got as arguments, reads the recording from
// stdin, calls the inner verifier and prints the verdict as JSON. The option names and JSON keys
// are the contract between the two sides and must change together.
extern char** environ;

namespace zy::board {

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#elif defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

using Clock = std::chrono::steady_clock;

RunVerdict failed(const std::string& why) {
    RunVerdict v;
    v.reason = why;
    return v;
}

// Closes its descriptor on every way out of runChild. A copy would close the same number twice, so
// pass the inner fd by reference, as talk takes it; -1 means already closed.
struct Fd {
    int fd = -1;
    ~Fd() { reset(); }
    void reset() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

// Capped at a second, so 2500 ms left gives 1000 and the value fits poll's int. talk checks the
// deadline again on each turn.
int msLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<int64_t>(left, 1000));
}

// Sends `text` to the child and reads what it answers, both until the deadline.
bool talk(int& in, int out, const std::string& text, std::string& answer, Clock::time_point deadline) {
    size_t sent = 0;
    bool inOpen = true;
    char buf[4096];
    // Writing and reading take turns on non-blocking pipes: a blocking write of a long recording
    // could outlast the deadline or deadlock with a child that is itself writing. Only end-of-file
    // on the child's output counts as success.
    for (;;) {
        if (Clock::now() >= deadline) return false;
        // poll skips a descriptor of -1, so a closed input no longer wakes the loop.
        pollfd fds[2] = {{out, POLLIN, 0}, {inOpen ? in : -1, POLLOUT, 0}};
        if (::poll(fds, 2, msLeft(deadline)) < 0 && errno != EINTR) return false;
        if (inOpen && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n = sent < text.size() ? ::write(in, text.data() + sent, text.size() - sent) : 0;
            if (n > 0) sent += static_cast<size_t>(n);
            // Closing is how the child learns that the recording is complete; an empty text closes
            // at once. A write error is no failure here, because verifyMain stops reading an
            // oversized recording and still answers.
            if (sent == text.size() || (n < 0 && errno != EAGAIN && errno != EINTR)) {
                ::close(in);
                in = -1;
                inOpen = false;
            }
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::read(out, buf, sizeof buf);
            if (n == 0) return true;
            if (n > 0) {
                answer.append(buf, static_cast<size_t>(n));
                if (answer.size() > (1 << 20)) return false;  // no verdict is that long
            } else if (errno != EAGAIN && errno != EINTR)
                return false;
        }
    }
}

RunVerdict runChild(const std::vector<std::string>& command, const ChildLimits& limits, const std::string& text,
                    const RunLimits& run) {
    int inPipe[2], outPipe[2];
    // O_CLOEXEC keeps these ends out of other programs the server starts meanwhile; a stray copy
    // of a write end would hold back end-of-file. The copies made by dup2 below stay open in the
    // child.
    if (::pipe2(inPipe, O_CLOEXEC) != 0) return failed("cannot start a verification: " + std::string(strerror(errno)));
    Fd inR{inPipe[0]}, inW{inPipe[1]};
    if (::pipe2(outPipe, O_CLOEXEC) != 0) return failed("cannot start a verification: " + std::string(strerror(errno)));
    Fd outR{outPipe[0]}, outW{outPipe[1]};
    std::vector<std::string> args = command;
    for (const std::string& a :
         {std::string("--memory-mb"), std::to_string(limits.memoryMb), std::string("--cpu-seconds"),
          std::to_string(limits.cpuSeconds), std::string("--max-bytes"), std::to_string(run.maxBytes),
          std::string("--max-frames"), std::to_string(run.maxFrames)})
        args.push_back(a);
    // argv points into the strings of args, so args must not change from here until the spawn.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, inR.fd, 0);
    posix_spawn_file_actions_adddup2(&fa, outW.fd, 1);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&fa, 3);  // no socket or database file of the server
    // The child starts with no signal blocked and SIGPIPE as it comes (the server's are its own).
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, pipe;
    sigemptyset(&none);
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    posix_spawnattr_setsigmask(&attr, &none);
    // An ignored signal stays ignored across exec, and childVerifier ignores SIGPIPE in the
    // server, hence the reset.
    posix_spawnattr_setsigdefault(&attr, &pipe);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    // There is no PATH search, so the command's first element must be a path. The error comes back
    // as the result, not in errno.
    const int rc = ::posix_spawn(&pid, argv[0], &fa, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) return failed("cannot start a verification: " + std::string(strerror(rc)));
    // The parent must drop its copies of the child's ends: with outW still open here, talk would
    // never see end-of-file.
    inR.reset();
    outW.reset();
    ::fcntl(inW.fd, F_SETFL, O_NONBLOCK);
    ::fcntl(outR.fd, F_SETFL, O_NONBLOCK);
    std::string answer;
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limits.wallSeconds));
    const bool answered = talk(inW.fd, outR.fd, text, answer, deadline);  // closes inW once all is sent
    inW.reset();
    // Without the kill, the waitpid below could wait on a child that never ends. The wait itself
    // is needed on both paths, or the child stays a zombie.
    if (!answered) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!answered) return failed("the replay took too long");
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        // These are the two signals of the CPU limit: SIGXCPU at the soft limit, SIGKILL at the
        // hard one.
        return failed(sig == SIGXCPU || sig == SIGKILL ? "the replay took too long"
                                                       : "the replay stopped (signal " + std::to_string(sig) + ")");
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return failed("the replay stopped (exit " + std::to_string(WEXITSTATUS(status)) + ")");
    try {
        return verdictFromJson(answer);
    } catch (const std::exception&) {
        return failed("the replay gave no verdict");
    }
}

}  // namespace

std::string verdictJson(const RunVerdict& v) {
    nlohmann::json j = {{"replays", v.replays},   {"reason", v.reason}, {"rules", v.rules}, {"frames", v.frames},
                        {"gameTime", v.gameTime}, {"state", v.state},   {"total", v.total}};
    j["day"] = v.day ? nlohmann::json(*v.day) : nlohmann::json(nullptr);
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Throws on bad JSON, a missing key or a wrong type, which runChild turns into "no verdict". The
// newline verifyMain prints after the object is harmless to the parser.
RunVerdict verdictFromJson(const std::string& text) {
    const auto j = nlohmann::json::parse(text);
    RunVerdict v;
    v.replays = j.at("replays").get<bool>();
    v.reason = j.at("reason").get<std::string>();
    v.rules = j.at("rules").get<std::string>();
    v.frames = j.at("frames").get<int64_t>();
    v.gameTime = j.at("gameTime").get<double>();
    v.state = j.at("state").get<std::string>();
    v.total = j.at("total").get<int32_t>();
    if (!j.at("day").is_null()) v.day = j.at("day").get<std::string>();
    return v;
}

Verifier childVerifier(std::vector<std::string> command, const ChildLimits& limits, const std::string& rules) {
    // A child that dies before it has read the recording must not take the server with it.
    ::signal(SIGPIPE, SIG_IGN);
    // The command and limits are held by value, since the verifier is called after this function
    // has returned.
    return Verifier{[command = std::move(command), limits](const std::string& text, const RunLimits& run) {
                        return runChild(command, limits, text, run);
                    },
                    rules};
}

int verifyMain(const std::vector<std::string>& args, const Verifier& inner) {
    ChildLimits limits;
    RunLimits run;
    // Reads name and value pairs from the first element on, so anything before the options must
    // already be removed. Unknown names are skipped with their value, and a last name without a
    // value is ignored.
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
        const long long n = std::atoll(args[i + 1].c_str());
        if (args[i] == "--memory-mb") limits.memoryMb = n;
        if (args[i] == "--cpu-seconds") limits.cpuSeconds = static_cast<int>(n);
        if (args[i] == "--max-bytes") run.maxBytes = n;
        if (args[i] == "--max-frames") run.maxFrames = n;
    }
    // With 10 seconds, SIGXCPU comes at 10 and SIGKILL at 11, should the first not end the
    // process.
    rlimit cpu{static_cast<rlim_t>(limits.cpuSeconds), static_cast<rlim_t>(limits.cpuSeconds + 1)};
    ::setrlimit(RLIMIT_CPU, &cpu);
    if (!kSanitized) {  // the sanitizers' shadow memory needs terabytes of address space
        // Megabytes to bytes: 512 becomes 536870912.
        const rlim_t bytes = static_cast<rlim_t>(limits.memoryMb) << 20;
        rlimit as{bytes, bytes};
        ::setrlimit(RLIMIT_AS, &as);
    }
    std::string text;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(0, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return 1;
        }
        text.append(buf, static_cast<size_t>(n));
        if (static_cast<int64_t>(text.size()) > run.maxBytes) break;  // the verdict says too large
    }
    RunVerdict v;
    try {
        // bad_alloc needs its own handler ahead of std::exception, its base, to get a clear
        // reason. Either way the child still prints a verdict and exits with 0.
        v = inner.check(text, run);
    } catch (const std::bad_alloc&) {
        v = failed("the replay ran out of memory");
    } catch (const std::exception& e) {
        v = failed(e.what());
    }
    std::cout << verdictJson(v) << "\n";
    std::cout.flush();
    // An answer that could not be written exits with 1, so the parent reports a stopped replay and
    // does not parse a partial text.
    return std::cout ? 0 : 1;
}

}  // namespace zy::board
