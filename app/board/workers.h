// The verification workers: each claims a pending run from the store, has it replayed, applies the
// ranking rules and writes the verdict. A claim that is not finished in time (a worker or a whole
// server gone) returns to the queue for any worker of any server sharing the store.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/board/store.h"
#include "app/board/verifier.h"

namespace zy::board {

struct WorkerDesc {
    int workers = 1;
    double claimSeconds = 300;  // a claim runs out after this (longer than a verification may take)
    double idleSeconds = 1;     // how often an idle worker looks for runs other servers took in
    int attempts = 3;           // claims of one run that may end without a verdict before it is refused
    RunLimits limits;
};

class Workers {
public:
    Workers(Store& store, Verifier verifier, WorkerDesc desc);
    ~Workers();  // stops the workers (a replay under way is waited for)
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    void wake();  // a run was submitted here
    // One claim and its verdict on the calling thread; false when nothing was pending.
    bool verifyOne();
    int64_t verified() const { return verified_; }

private:
    Store& store_;
    Verifier verifier_;
    WorkerDesc desc_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool stop_ = false;
    int wakes_ = 0;
    std::atomic<int64_t> verified_{0};
    std::vector<std::thread> threads_;

    void loop();
};

// A token no other claim has: random, from the system's generator.
std::string claimToken();
int64_t nowMs();

}  // namespace zy::board
