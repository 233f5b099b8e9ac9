// cpp-httplib glue: a request's parts into Api's Request, its Response back out.
#include "app/board/http.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <stdexcept>

namespace zy::board {

namespace {

void send(const Response& from, httplib::Response& to) {
    to.status = from.status;
    for (const auto& [k, v] : from.headers) to.set_header(k, v);
    to.set_header("X-Content-Type-Options", "nosniff");
    if (!from.contentType.empty()) to.set_content(from.body, from.contentType.c_str());
}

std::string peer(const httplib::Request& req, bool trustProxy) {
    const bool loopback = req.remote_addr == "127.0.0.1" || req.remote_addr == "::1";
    if (trustProxy && loopback && req.has_header("X-Real-IP")) return req.get_header_value("X-Real-IP");
    return req.remote_addr;
}

Request toApi(const httplib::Request& req, bool trustProxy) {
    Request r;
    r.method = req.method;
    r.path = req.path;
    for (const auto& [k, v] : req.params) r.params.emplace(k, v);
    r.address = peer(req, trustProxy);
    return r;
}

bool hasBody(const httplib::Request& req) {
    return req.has_header("Transfer-Encoding") ||
           (req.has_header("Content-Length") && req.get_header_value("Content-Length") != "0");
}

// A Content-Length beyond `limit` (digits only; anything else the library has refused already).
bool overLimit(const std::string& length, size_t limit) {
    if (length.size() > 18) return true;
    size_t n = 0;
    for (char c : length) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + static_cast<size_t>(c - '0');
    }
    return n > limit;
}

}  // namespace

HttpServer::HttpServer(Api& api, HttpDesc desc)
    : api_(api), desc_(std::move(desc)), server_(std::make_unique<httplib::Server>()) {
    httplib::Server& s = *server_;
    // SO_REUSEADDR alone: the library's default adds SO_REUSEPORT, with which a second board
    // started on the same port would silently share its requests. The socket is kept to widen
    // its listen queue after the bind (the library listens with a backlog of 5).
    s.set_socket_options([this](int sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listenFd_ = sock;
    });
    const int threads = std::max(2, desc_.threads);
    s.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    s.set_read_timeout(desc_.readSeconds, 0);
    s.set_write_timeout(desc_.writeSeconds, 0);
    s.set_keep_alive_timeout(desc_.keepAliveSeconds);
    s.set_keep_alive_max_count(100);
    s.set_payload_max_length(static_cast<size_t>(api_.limits().maxBytes));
    // Everything but a run's submission is answered before any body is read; those have none.
    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (req.method == "POST" && req.path == "/api/runs") return httplib::Server::HandlerResponse::Unhandled;
        if (hasBody(req)) {
            send(errorResponse(400, "only a run's submission has a body"), res);
            res.set_header("Connection", "close");
            return httplib::Server::HandlerResponse::Handled;
        }
        send(api_.handle(toApi(req, desc_.trustProxy)), res);
        return httplib::Server::HandlerResponse::Handled;
    });
    // A run's recording, read as it comes and never beyond the limit (whatever its encoding).
    s.Post("/api/runs", [this](const httplib::Request& req, httplib::Response& res,
                               const httplib::ContentReader& reader) {
        Request r = toApi(req, desc_.trustProxy);
        const auto limit = static_cast<size_t>(api_.limits().maxBytes);
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::milliseconds(static_cast<int64_t>(desc_.bodySeconds * 1000));
        bool late = false;
        const bool read = reader([&](const char* data, size_t n) {
            if (r.body.size() + n > limit) {
                r.bodyTooLarge = true;
                return false;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                late = true;
                return false;
            }
            r.body.append(data, n);
            return true;
        });
        if (req.has_header("Content-Length") && overLimit(req.get_header_value("Content-Length"), limit))
            r.bodyTooLarge = true;
        if (!read && !r.bodyTooLarge) {
            send(errorResponse(late ? 408 : 400, late ? "the recording came too slowly" : "the body could not be read"),
                 res);
            res.set_header("Connection", "close");
            return;
        }
        send(api_.handle(r), res);
        if (r.bodyTooLarge) res.set_header("Connection", "close");
    });
    // What the library answers itself (a bad request line, an unknown method) is JSON too.
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;
        const int st = res.status;
        const std::string what = st == 413   ? "the recording is too large"
                                 : st == 414 ? "the address is too long"
                                 : st == 404 ? "no such address on the board"
                                             : "the request could not be read";
        res.set_content(errorResponse(st, what).body, "application/json");
    });
    s.set_exception_handler([](const httplib::Request&, httplib::Response& res, const std::exception_ptr&) {
        res.status = 500;
        res.set_content(errorResponse(500, "the board could not answer").body, "application/json");
    });
}

HttpServer::~HttpServer() = default;

int HttpServer::bind() {
    if (desc_.port == 0)
        port_ = server_->bind_to_any_port(desc_.host.c_str());
    else
        port_ = server_->bind_to_port(desc_.host.c_str(), desc_.port) ? desc_.port : -1;
    if (port_ <= 0) throw std::runtime_error("cannot listen on " + desc_.host + ":" + std::to_string(desc_.port));
    if (listenFd_ >= 0) ::listen(listenFd_, 1024);  // 200 phones connecting at once are not dropped
    return port_;
}

void HttpServer::run() { server_->listen_after_bind(); }

void HttpServer::stop() {
    server_->stop();
    // The library shuts its listening socket down, but not always (Debian's 0.11 can leave a
    // thread blocked in accept() on it): while the socket is still ours and listening, shutting
    // it down here wakes that accept, and the serving loop ends.
    if (listenFd_ < 0) return;
    int listening = 0;
    socklen_t len = sizeof listening;
    sockaddr_storage at{};
    socklen_t atLen = sizeof at;
    if (::getsockopt(listenFd_, SOL_SOCKET, SO_ACCEPTCONN, &listening, &len) != 0 || !listening) return;
    if (::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&at), &atLen) != 0) return;
    const int port = at.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&at)->sin6_port)
                                              : ntohs(reinterpret_cast<sockaddr_in*>(&at)->sin_port);
    if (port == port_) ::shutdown(listenFd_, SHUT_RDWR);
}

}  // namespace zy::board
