// The board's HTTP side (cpp-httplib): requests into Api, with a bounded body, timeouts on every
// connection, JSON for every error the library itself answers, and no request body but a run's.
#pragma once

#include <memory>
#include <string>

#include "app/board/api.h"

namespace httplib {
class Server;
}

namespace zy::board {

struct HttpDesc {
    std::string host = "127.0.0.1";
    int port = 8081;  // 0: any free port (see port())
    int threads = 32;
    int readSeconds = 10, writeSeconds = 10, keepAliveSeconds = 5;
    double bodySeconds = 30;  // a whole body must arrive within this
    // Take the client's address from X-Real-IP when the peer is a proxy on loopback (nginx in
    // front): only then, so a client cannot choose its own address for the rate limit.
    bool trustProxy = false;
};

class HttpServer {
public:
    HttpServer(Api& api, HttpDesc desc);
    ~HttpServer();
    // Binds the address; throws std::runtime_error when it cannot. The port bound.
    int bind();
    void run();   // serves until stop()
    void stop();  // from any thread
    int port() const { return port_; }

private:
    Api& api_;
    HttpDesc desc_;
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    int listenFd_ = -1;
};

}  // namespace zy::board
