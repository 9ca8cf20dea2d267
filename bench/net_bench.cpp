// The play scene's frame while web requests are in flight: inFlight:0 is the plain frame, inFlight:4
// the same frame with four downloads trickling in from a loopback server, advanced by the frame's
// poll. The two figures side by side show what requests in flight cost a frame.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/board.h"
#include "engine/net/WebRequests.h"

namespace {

// Answers every connection with a 1 MiB body sent 1 KiB every 5 ms, one thread per connection.
class TrickleServer {
  public:
    TrickleServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::listen(fd_, 16);
        accept_ = std::thread([this] {
            for (;;) {
                int c = ::accept(fd_, nullptr, nullptr);
                if (c < 0 || stop_) {
                    if (c >= 0) ::close(c);
                    return;
                }
                senders_.emplace_back([this, c] { Serve(c); });
            }
        });
    }
    ~TrickleServer() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        accept_.join();
        for (auto& t : senders_) t.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/trickle"; }

  private:
    void Serve(int c) {
        char buf[4096];
        (void)::recv(c, buf, sizeof buf, 0);
        const size_t total = 1024 * 1024;
        std::string head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(total) + "\r\n\r\n";
        ::send(c, head.data(), head.size(), MSG_NOSIGNAL);
        std::string chunk(1024, 'x');
        for (size_t sent = 0; sent < total && !stop_; sent += chunk.size()) {
            if (::send(c, chunk.data(), chunk.size(), MSG_NOSIGNAL) < 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ::close(c);
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread accept_;
    std::vector<std::thread> senders_;
};

void BM_FrameWithRequestsInFlight(benchmark::State& state) {
    TrickleServer server;
    benchboard::BuildFullBoard();
    const int kInFlight = static_cast<int>(state.range(0));
    std::atomic<int> finished{0};
    auto start = [&] {
        engine::WebRequests::Get(server.Url(), engine::RequestKind::Json,
                                 [&](const engine::WebResponse&) { ++finished; });
    };
    for (int i = 0; i < kInFlight; ++i) start();
    int frames = 0;
    for (auto _ : state) {
        if (++frames % 1200 == 0) {
            state.PauseTiming();
            for (run_obj* carrier : controll_game::instance->objpanenUp)
                carrier->transform()->localPosition.y = carrier->yyFist;
            state.ResumeTiming();
        }
        benchboard::Frame();
        // Keep them running: a finished one is replaced (outside the timing).
        if (engine::WebRequests::InFlight() < kInFlight) {
            state.PauseTiming();
            while (engine::WebRequests::InFlight() < kInFlight) start();
            state.ResumeTiming();
        }
    }
    state.counters["inFlight"] = engine::WebRequests::InFlight();
    state.counters["finished"] = finished.load();
    engine::WebRequests::CancelAll();
}
BENCHMARK(BM_FrameWithRequestsInFlight)
    ->ArgName("inFlight")
    ->Arg(0)
    ->Arg(4)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

}  // namespace
