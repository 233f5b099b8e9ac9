// The board client over cpp-httplib, on a worker thread.
#include "app/session/http/http_board_client.h"

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace zy::app {

namespace {

// Passes requests and replies between the game and one worker thread through two queues under one
// mutex. send() queues a request and counts it, work() takes them in turn and queues each reply,
// and take() empties the replies. cv_ wakes the worker; done_ wakes a take() that waits.
constexpr int kConnectSeconds = 3, kReplySeconds = 8;

class HttpBoardClient final : public BoardClient {
public:
    explicit HttpBoardClient(const std::string& url) : url_(url), worker_([this] { work(); }) {}
    // A request already under way is finished before join() returns, so this can block for as long
    // as its timeouts allow; requests still queued are dropped unsent.
    ~HttpBoardClient() override {
        {
            std::lock_guard<std::mutex> l(m_);
            stop_ = true;
        }
        cv_.notify_all();
        worker_.join();
    }

    void send(BoardRequest r) override {
        {
            std::lock_guard<std::mutex> l(m_);
            todo_.push_back(std::move(r));
            ++outstanding_;
        }
        cv_.notify_all();
    }

    std::vector<BoardReply> take(bool wait) override {
        std::unique_lock<std::mutex> l(m_);
        if (wait) done_.wait(l, [this] { return outstanding_ == 0; });
        std::vector<BoardReply> out(replies_.begin(), replies_.end());
        replies_.clear();
        return out;
    }

private:
    std::string url_;
    std::mutex m_;
    std::condition_variable cv_, done_;
    std::deque<BoardRequest> todo_;
    std::deque<BoardReply> replies_;
    size_t outstanding_ = 0;
    bool stop_ = false;
    std::thread worker_;  // last: it starts once the rest is made

    void work() {
        httplib::Client client(url_);
        client.set_connection_timeout(kConnectSeconds, 0);
        client.set_read_timeout(kReplySeconds, 0);
        client.set_write_timeout(kReplySeconds, 0);
        client.set_keep_alive(true);
        for (;;) {
            BoardRequest r;
            {
                std::unique_lock<std::mutex> l(m_);
                cv_.wait(l, [this] { return stop_ || !todo_.empty(); });
                if (stop_) return;
                r = std::move(todo_.front());
                todo_.pop_front();
            }
            BoardReply reply;
            reply.ticket = r.ticket;
            // The lock is not held here, so send() and take() stay quick during a slow call.
            const httplib::Result res =
                r.method == "POST" ? client.Post(r.target, r.body, "text/plain; charset=utf-8") : client.Get(r.target);
            if (res) {
                reply.status = res->status;
                reply.body = res->body;
            } else {
                const httplib::Error e = res.error();
                reply.status =
                    e == httplib::Error::Read || e == httplib::Error::Write || e == httplib::Error::ConnectionTimeout
                        ? BoardReply::kTooSlow
                        : BoardReply::kUnreachable;
            }
            {
                std::lock_guard<std::mutex> l(m_);
                // The reply and the count change under one lock, so a waiter that sees zero finds
                // every reply in place.
                replies_.push_back(std::move(reply));
                --outstanding_;
            }
            done_.notify_all();
        }
    }
};

}  // namespace

std::unique_ptr<BoardClient> httpBoardClient(const std::string& url) { return std::make_unique<HttpBoardClient>(url); }

}  // namespace zy::app
