// A minimal HTTP/1.0 client for pages served on 127.0.0.1 by a server that
// verify started itself (PHP's built-in server): one GET, the whole answer.
#pragma once

#include <chrono>
#include <string>

namespace moxal::verify {

struct HttpResponse {
    bool ok = false;  // an answer with a status line arrived
    int status = 0;
    std::string content_type;  // lower-cased, without parameters
    std::string location;      // of a redirect
    std::string body;
    std::string error;  // why there is no answer
};

// GET `target` ("/about/?x=1") from 127.0.0.1:`port`. Stops early when the
// time is up or the current ProcessCancelScope asks to stop.
HttpResponse http_get(int port, const std::string& target,
                      std::chrono::seconds timeout = std::chrono::seconds(60));

// The parts of a raw HTTP answer (status line, headers, body); a chunked body
// is joined. Exposed for tests.
HttpResponse parse_http_response(const std::string& raw);

// A TCP port on 127.0.0.1 that is free right now, or 0.
int free_local_port();

}  // namespace moxal::verify
