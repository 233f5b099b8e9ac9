// The workers' loop: claim, replay, decide, finish.
#include "app/board/workers.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <random>

namespace zy::board {

int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string claimToken() {
    static thread_local std::random_device device;
    char out[33];
    std::snprintf(out, sizeof out, "%08x%08x%08x%08x", device(), device(), device(), device());
    return out;
}

Workers::Workers(Store& store, Verifier verifier, WorkerDesc desc)
    : store_(store), verifier_(std::move(verifier)), desc_(desc) {
    for (int i = 0; i < desc_.workers; ++i) threads_.emplace_back([this] { loop(); });
}

Workers::~Workers() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    cv_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void Workers::wake() {
    {
        std::lock_guard lock(mutex_);
        ++wakes_;
    }
    cv_.notify_one();
}

bool Workers::verifyOne() {
    const int64_t now = nowMs();
    const auto claim = store_.claim(claimToken(), now, now + static_cast<int64_t>(desc_.claimSeconds * 1000));
    if (!claim) return false;
    const auto bytes = static_cast<int64_t>(claim->recording.size());
    Outcome o;
    if (claim->attempt > desc_.attempts) {
        // Every claim before this one ran out: its replay took a server down or outlasted the claim.
        // Replaying it again would do the same, for ever.
        o.reason = reasons::unverifiable;
    } else {
        RunVerdict v;
        if (bytes <= desc_.limits.maxBytes) v = verifier_.check(claim->recording, desc_.limits);
        o = decide(v, bytes, claim->claimedTotal, claim->sentMs, verifier_.rules, desc_.limits);
    }
    if (store_.finish(*claim, o)) ++verified_;
    return true;
}

void Workers::loop() {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stop_) return;
        }
        bool worked = false;
        try {
            worked = verifyOne();
        } catch (const std::exception& e) {
            // The store is away (a database restarting): the claim returns when it runs out.
            std::cerr << "zirhli-board: a verification could not be stored: " << e.what() << "\n";
        }
        if (worked) continue;
        std::unique_lock lock(mutex_);
        cv_.wait_for(lock, std::chrono::duration<double>(desc_.idleSeconds), [this] { return stop_ || wakes_ > 0; });
        if (wakes_ > 0) --wakes_;
    }
}

}  // namespace zy::board
