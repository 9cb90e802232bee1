// A small HTTP server for previewing a built site: GET and HEAD of files
// under one folder, on 127.0.0.1 only. A path that leads out of the folder
// is refused; a folder answers with its index.html.
#pragma once

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace moxal::verify {

class StaticServer {
  public:
    StaticServer() = default;
    ~StaticServer();
    StaticServer(const StaticServer&) = delete;
    StaticServer& operator=(const StaticServer&) = delete;

    // Listens on 127.0.0.1:`port` (0 picks a free port) and serves `root`
    // from a thread of its own. Throws moxal::Error when it cannot listen.
    void start(const std::filesystem::path& root, int port);
    // Serves another folder from the next request on (after a rebuild).
    void set_root(const std::filesystem::path& root);
    int port() const { return port_; }
    void stop();

  private:
    void serve();
    void answer(int client);
    std::filesystem::path root() const;

    mutable std::mutex mutex_;
    std::filesystem::path root_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> running_{false};
    std::thread thread_;
};

// The response body and status line for a request path, without sockets:
// what the server sends. Exposed for tests.
struct StaticResponse {
    int status = 404;
    std::string content_type = "text/plain; charset=utf-8";
    std::string body;
};
StaticResponse static_response(const std::filesystem::path& root, const std::string& target);

}  // namespace moxal::verify
