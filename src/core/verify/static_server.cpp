/*
 * Answers HTTP requests for the files of one folder over POSIX sockets; on Windows starting it
 * throws. Starting binds the socket and launches a single thread, which accepts a client, reads
 * one request, replies and closes, so clients are served one after another. The choice of file is
 * made apart from the sockets, from a folder and a request path. The folder may change while the
 * thread runs, so it is copied out under the mutex for each request. Stopping clears the running
 * flag, waits for the thread and only then closes the listening socket.
 */
#include "core/verify/static_server.h"

#include <map>

#include "core/lint/lint_context.h"
#include "core/util/error.h"
#include "core/util/fs_utils.h"
#include "core/util/text.h"

#ifndef _WIN32
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace moxal::verify {

namespace fs = std::filesystem;

namespace {

// The extension is lowered before the lookup, so LOGO.PNG is image/png. An unlisted extension gets
// the generic binary type, which browsers tend to download.
std::string content_type(const fs::path& file) {
    static const std::map<std::string, std::string> types{
        {".html", "text/html; charset=utf-8"},
        {".htm", "text/html; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".json", "application/json"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},
        {".webp", "image/webp"},
        {".ico", "image/x-icon"},
        {".woff", "font/woff"},
        {".woff2", "font/woff2"},
        {".ttf", "font/ttf"},
        {".otf", "font/otf"},
        {".xml", "application/xml"},
        {".txt", "text/plain; charset=utf-8"},
    };
    auto it = types.find(text::to_lower(file.extension().string()));
    return it == types.end() ? "application/octet-stream" : it->second;
}

}  // namespace

// The response starts out as 404 with a plain text type, so the "Not found" exits set only the
// body.
StaticResponse static_response(const fs::path& root, const std::string& target) {
    StaticResponse response;
    std::string path = lint::url_path(target);
    // A NUL byte would end the name early in the system call, which would then open a different
    // file from the one checked here.
    if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos) {
        response.status = 400;
        response.body = "Bad request\n";
        return response;
    }
    // Normalizing settles inner dots first: /a/../b.css becomes b.css and is allowed, while /../x
    // keeps its leading .. and is refused. For //etc the remainder /etc is absolute, and joining
    // it would replace the root altogether. The empty path of a plain / must skip the test, as it
    // has no first part to read.
    fs::path relative = fs::path(path.substr(1)).lexically_normal();
    if (!relative.empty() && (*relative.begin() == ".." || relative.is_absolute())) {
        response.status = 403;
        response.body = "Forbidden\n";
        return response;
    }
    fs::path file = root / relative;
    std::error_code ec;
    // A folder leads to its index.html. A name that does not exist is tried with .html added, so
    // /about finds about.html, but an existing file or folder of the exact name comes first.
    if (fs::is_directory(file, ec)) {
        file /= "index.html";
    } else if (!fs::exists(file, ec) && fs::is_regular_file(file.string() + ".html", ec)) {
        file += ".html";
    }
    // Links out of the folder (a symbolic link in the built site) are refused.
    fs::path real = fs::weakly_canonical(file, ec);
    // The root is resolved too. If it were reached through a symbolic link, resolved files would
    // otherwise all seem to lie outside it.
    fs::path base = fs::weakly_canonical(root, ec);
    fs::path inside = real.lexically_relative(base);
    // A file outside the root has a relative path that starts with .., and an empty one means that
    // no relative path exists. A folder without index.html also ends here, since the joined name
    // is not a regular file.
    if (!fs::is_regular_file(real, ec) || inside.empty() || *inside.begin() == "..") {
        response.body = "Not found: " + path + "\n";
        return response;
    }
    // A rebuild can remove the file between the check and the read. An exception leaving the
    // server thread would end the program, so it becomes a 404.
    try {
        response.body = fs_utils::read_file_bytes(real);
    } catch (const std::exception&) {
        response.body = "Not found: " + path + "\n";
        return response;
    }
    response.status = 200;
    response.content_type = content_type(real);
    return response;
}

// Destroying a std::thread that is still joinable terminates the program, so the thread has to be
// joined first.
StaticServer::~StaticServer() {
    stop();
}

// Returns a copy, so the lock is not held while a file is read or sent.
fs::path StaticServer::root() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return root_;
}

void StaticServer::set_root(const fs::path& root) {
    std::lock_guard<std::mutex> lock(mutex_);
    root_ = root;
}

#ifdef _WIN32
void StaticServer::start(const fs::path&, int) {
    throw Error("the preview server is not available on this platform");
}
void StaticServer::stop() {}
void StaticServer::serve() {}
void StaticServer::answer(int) {}
#else

// Call stop() before starting again: assigning to thread_ while it is joinable would terminate the
// program.
void StaticServer::start(const fs::path& root, int port) {
    set_root(root);
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) {
        throw Error("cannot open a socket for the preview server");
    }
    // Lets a restarted server bind the port while old connections on it are still timing out.
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // never reachable from elsewhere
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0) {
        ::close(listener_);
        listener_ = -1;
        throw Error("cannot listen on 127.0.0.1:" + std::to_string(port));
    }
    // With port 0 the system picks the port at bind, so the real number is read back for port() to
    // return.
    socklen_t size = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    // Set before the thread starts, as serve() would otherwise find it false and leave at once.
    running_ = true;
    thread_ = std::thread([this] { serve(); });
}

void StaticServer::stop() {
    // exchange lets just one caller do the shutdown, so the destructor after an explicit stop()
    // does nothing.
    if (!running_.exchange(false)) {
        return;
    }
    // The join comes before the close, so the thread cannot poll a descriptor that is closed or
    // already reused. It may wait out the current poll or client.
    if (thread_.joinable()) {
        thread_.join();
    }
    ::close(listener_);
    listener_ = -1;
}

void StaticServer::serve() {
    while (running_) {
        pollfd p{listener_, POLLIN, 0};
        // The 200 ms limit is what lets the loop notice that running_ was cleared while no client
        // connects.
        if (::poll(&p, 1, 200) <= 0) {
            continue;
        }
        int client = ::accept(listener_, nullptr, nullptr);
        if (client >= 0) {
            answer(client);
            ::close(client);
        }
    }
}

void StaticServer::answer(int client) {
    std::string request;
    char buffer[4096];
    // Reads up to the blank line that ends the headers, since they may arrive in several pieces.
    // The size limit and the two-second wait per piece keep one client from holding the only
    // thread by sending nothing or too much.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0) {
            return;
        }
        ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return;
        }
        request.append(buffer, static_cast<std::size_t>(n));
    }
    // "GET /a.css HTTP/1.1" splits into three words, of which the second is the target. The
    // headers are not looked at.
    std::vector<std::string> words = text::split(request.substr(0, request.find("\r\n")), ' ');
    StaticResponse response;
    const bool head = !words.empty() && words[0] == "HEAD";
    if (words.size() < 2 || (words[0] != "GET" && !head)) {
        response.status = 405;
        response.body = "Only GET and HEAD\n";
    } else {
        response = static_response(root(), words[1]);
    }
    const char* reason = response.status == 200   ? "OK"
                         : response.status == 400 ? "Bad Request"
                         : response.status == 403 ? "Forbidden"
                         : response.status == 405 ? "Method Not Allowed"
                                                  : "Not Found";
    std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + reason +
                      "\r\nContent-Type: " + response.content_type +
                      "\r\nContent-Length: " + std::to_string(response.body.size()) +
                      "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
    // HEAD gets the same headers as GET, including the body's length, but not the body.
    if (!head) {
        out += response.body;
    }
    for (std::size_t sent = 0; sent < out.size();) {
        // send may accept only part of the data, so the loop goes on from what was sent.
        // MSG_NOSIGNAL turns a closed connection into an error return; the default SIGPIPE would
        // end the process.
        ssize_t n = ::send(client, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return;
        }
        sent += static_cast<std::size_t>(n);
    }
}
#endif

}  // namespace moxal::verify
