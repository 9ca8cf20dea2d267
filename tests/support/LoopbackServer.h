#pragma once
// HTTP servers a test starts on 127.0.0.1 for the code under test to talk to: a cpp-httplib server
// for ordinary replies, and a raw one that writes a fixed byte string (for replies no proper
// server sends, such as a body shorter than its announced length).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <httplib.h>

namespace testsupport {

class LoopbackServer {
  public:
    LoopbackServer() : server_(std::make_unique<httplib::Server>()) {}
    // An https server with this certificate and key (PEM files). Its handshake waits as long as
    // the client's limits: under the sanitizers on a busy machine the client took more than the
    // library's 5 s to answer, and the server hung up on it mid-handshake.
    LoopbackServer(const std::string& certPem, const std::string& keyPem)
        : server_(std::make_unique<httplib::SSLServer>(certPem.c_str(), keyPem.c_str())), tls_(true) {
        server_->set_read_timeout(60, 0);
        server_->set_write_timeout(60, 0);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;
    ~LoopbackServer() { Stop(); }

    httplib::Server& http() { return *server_; }
    // Call after the routes are set.
    void Start() {
        // One request per connection, so stopping never waits for a client's idle keep-alive.
        server_->set_keep_alive_max_count(1);
        // Bound and listening from here on: connections wait in the backlog until the thread accepts.
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // stop() before the loop runs would be lost and leave the thread listening for ever.
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Stop() {
        released_ = true;
        if (thread_.joinable()) {
            server_->stop();
            thread_.join();
        }
    }
    // A handler that must hang waits on this; Stop releases it.
    bool WaitReleased(std::chrono::milliseconds most) const {
        auto end = std::chrono::steady_clock::now() + most;
        while (!released_ && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return released_;
    }
    int port() const { return port_; }
    std::string Base() const {
        return (tls_ ? "https" : "http") + std::string("://127.0.0.1:") + std::to_string(port_);
    }
    std::string Url(const std::string& path) const { return Base() + path; }

  private:
    std::unique_ptr<httplib::Server> server_;
    bool tls_ = false;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> released_{false};
};

// Answers every connection with the same bytes and closes it.
class RawServer {
  public:
    explicit RawServer(std::string reply) : reply_(std::move(reply)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::listen(fd_, 8);
        thread_ = std::thread([this] {
            for (;;) {
                int c = ::accept(fd_, nullptr, nullptr);
                if (c < 0 || stop_) {
                    if (c >= 0) ::close(c);
                    return;
                }
                char buf[4096];
                (void)::recv(c, buf, sizeof buf, 0);  // the request; its content does not matter
                (void)::send(c, reply_.data(), reply_.size(), MSG_NOSIGNAL);
                ::close(c);
            }
        });
    }
    ~RawServer() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    std::string reply_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A port on the loopback where nothing listens (bound, then closed).
inline int ClosedLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

}  // namespace testsupport
