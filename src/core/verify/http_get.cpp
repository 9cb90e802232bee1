/*
 * Fetches a page from a server on this machine over a loopback socket and parses the answer.
 * http_get sends the request and collects bytes until the connection ends, then hands them to
 * parse_http_response, which separates head and body and calls unchunk where needed; a timeout or
 * a cancel request gives up without parsing. Problems are reported in the `error` field of the
 * response. On Windows the network functions are stubs.
 */
#include "core/verify/http_get.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/util/text.h"
#include "core/verify/process.h"

#ifndef _WIN32
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace moxal::verify {

namespace {

std::string header_value(std::string_view line) {
    // Cuts at the first colon only, so a value with colons of its own, such as an absolute
    // location, stays whole.
    std::size_t colon = line.find(':');
    return colon == std::string_view::npos ? std::string()
                                           : text::trim(std::string(line.substr(colon + 1)));
}

std::string unchunk(std::string_view body) {
    std::string out;
    std::size_t at = 0;
    while (at < body.size()) {
        std::size_t eol = body.find("\r\n", at);
        if (eol == std::string_view::npos) {
            break;
        }
        std::size_t size = 0;
        try {
            // stoul stops at the first character that is not a hex digit, so an extension after
            // the size is ignored.
            size = std::stoul(std::string(body.substr(at, eol - at)), nullptr, 16);
        } catch (const std::exception&) {
            break;
        }
        if (size == 0) {
            break;
        }
        out.append(body.substr(eol + 2, size));
        // Skips the data and the line end behind it. In "4\r\nWiki\r\n0\r\n\r\n" eol is 1, the
        // data starts at 3, and at becomes 9, where the zero size ends the loop.
        at = eol + 2 + size + 2;
    }
    return out;
}

}  // namespace

HttpResponse parse_http_response(const std::string& raw) {
    HttpResponse r;
    std::size_t head_end = raw.find("\r\n\r\n");
    // Without a blank line the whole text counts as head and the body stays empty.
    std::size_t body_at = head_end == std::string::npos ? raw.size() : head_end + 4;
    if (head_end == std::string::npos) {
        head_end = raw.size();
    }
    // Splitting on '\n' leaves a '\r' at the line ends, which the later trims remove.
    std::vector<std::string> lines = text::split(raw.substr(0, head_end), '\n');
    if (lines.empty() || !lines[0].starts_with("HTTP/")) {
        r.error = "no HTTP answer";
        return r;
    }
    std::vector<std::string> status = text::split_whitespace(lines[0]);
    try {
        r.status = status.size() > 1 ? std::stoi(status[1]) : 0;
    } catch (const std::exception&) {
        r.status = 0;
    }
    if (r.status < 100) {
        r.error = "no status in '" + text::trim(lines[0]) + "'";
        return r;
    }
    bool chunked = false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // Header names are case-insensitive, hence the lower-casing. A line without a colon is
        // taken whole here, and header_value returns an empty string for it.
        const std::string name = text::to_lower(text::trim(lines[i].substr(0, lines[i].find(':'))));
        if (name == "content-type") {
            std::string type = text::to_lower(header_value(lines[i]));
            // Drops parameters: "text/html; charset=utf-8" becomes "text/html".
            r.content_type = text::trim(type.substr(0, type.find(';')));
        } else if (name == "location") {
            r.location = header_value(lines[i]);
        } else if (name == "transfer-encoding") {
            chunked = text::contains(text::to_lower(header_value(lines[i])), "chunked");
        }
    }
    r.body = raw.substr(body_at);
    if (chunked) {
        r.body = unchunk(r.body);
    }
    // Says that an answer was parsed, not that the page exists: a 404 gets here too.
    r.ok = true;
    return r;
}

#ifdef _WIN32
HttpResponse http_get(int, const std::string&, std::chrono::seconds) {
    return {false, 0, {}, {}, {}, "not supported on this platform"};
}
int free_local_port() {
    return 0;
}
#else

HttpResponse http_get(int port, const std::string& target, std::chrono::seconds timeout) {
    HttpResponse failed;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        failed.error = std::strerror(errno);
        return failed;
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        failed.error = std::string("cannot connect: ") + std::strerror(errno);
        ::close(fd);
        return failed;
    }
    // HTTP/1.0 with "Connection: close" asks the server to close after its answer, which is how
    // the receive loop recognises the end.
    const std::string request = "GET " + target +
                                " HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(port) +
                                "\r\nConnection: close\r\nUser-Agent: moxal-verify\r\n\r\n";
    std::size_t sent = 0;
    while (sent < request.size()) {
        // send may accept only part of the request, hence the loop. MSG_NOSIGNAL turns a closed
        // connection into an error instead of a SIGPIPE, which would by default end the process.
        ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            failed.error = std::string("cannot send: ") + std::strerror(errno);
            ::close(fd);
            return failed;
        }
        sent += static_cast<std::size_t>(n);
    }
    std::string raw;
    char buffer[16384];
    // The time limit starts once the request is sent and covers the whole answer, not each read.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (process_cancel_requested()) {
            failed.error = "cancelled";
            ::close(fd);
            return failed;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            failed.error = "no answer in time";
            ::close(fd);
            return failed;
        }
        pollfd p{fd, POLLIN, 0};
        // Waits at most 200 ms at a time so that a cancel request is noticed soon; with 50 ms left
        // it waits only those.
        int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 200)));
        if (ready < 0 && errno != EINTR) {
            break;
        }
        if (ready <= 0) {
            continue;
        }
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        // Zero means the server closed the connection. An error ends the loop too, and the parser
        // judges what has arrived.
        if (n <= 0) {
            break;
        }
        raw.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return parse_http_response(raw);
}

// Binding to port 0 lets the system choose a free port, which getsockname then reads back. The
// socket is closed before returning, so the port can be bound by the caller but is not reserved
// for it. Returns 0 on failure.
int free_local_port() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return 0;
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = 0;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
        port = ntohs(addr.sin_port);
    }
    ::close(fd);
    return port;
}
#endif

}  // namespace moxal::verify
