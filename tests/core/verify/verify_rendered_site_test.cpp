// The engine-free parts of rendering a theme through a server (WordPress on
// PHP's built-in server): PHP's messages in a page, the HTTP answers, where a
// fetched path is saved, and the walk over a served site.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

#ifndef _WIN32
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include "core/util/fs_utils.h"
#include "core/verify/http_get.h"
#include "core/verify/php_messages.h"
#include "core/verify/process.h"
#include "core/verify/site_crawl.h"

namespace moxal::verify {
namespace {

namespace fs = std::filesystem;

TEST(VerifyPhpMessages, FindsEachMessageOfAPageOnce) {
    struct Case {
        const char* name;
        std::string page;
        std::vector<std::string> expected;
    };
    // Markup is dropped and the two spaces after the colon become one, so the HTML and plain text
    // forms give the same kind of line. The fatal error keeps its first line, which already ends
    // in file and line number, and loses the stack trace. The same warning printed twice is listed
    // once. The look-alikes use PHP's words but name no file and line, so they give nothing.
    const std::vector<Case> cases{
        {"html fatal error with its stack trace",
         "<main><br />\n<b>Fatal error</b>:  Uncaught Error: Call to undefined function "
         "moxal_missing() in /s/wp-content/themes/t/front-page.php:3\nStack trace:\n#0 "
         "/s/wp-includes/template-loader.php(106): include()\n#1 {main}\n  thrown in "
         "<b>/s/wp-content/themes/t/front-page.php</b> on line <b>3</b><br />\n",
         {"Fatal error: Uncaught Error: Call to undefined function moxal_missing() in "
          "/s/wp-content/themes/t/front-page.php:3"}},
        {"html warning inside other markup, twice",
         "<p>x</p><br />\n<b>Warning</b>:  Undefined variable $title in "
         "<b>/s/t/index.php</b> on line <b>12</b><br />\n<h1></h1><br />\n<b>Warning</b>:  "
         "Undefined variable $title in <b>/s/t/index.php</b> on line <b>12</b><br />\n",
         {"Warning: Undefined variable $title in /s/t/index.php on line 12"}},
        {"plain text notice and deprecation",
         "PHP Notice:  Trying to get property of non-object in /s/t/a.php on line 4\n"
         "Deprecated: Creation of dynamic property X::$y is deprecated in /s/t/b.php on line 9\n",
         {"PHP Notice: Trying to get property of non-object in /s/t/a.php on line 4",
          "Deprecated: Creation of dynamic property X::$y is deprecated in /s/t/b.php on line 9"}},
        {"parse error",
         "<b>Parse error</b>:  syntax error, unexpected token \"}\" in <b>/s/t/c.php</b> on "
         "line <b>7</b><br />",
         {"Parse error: syntax error, unexpected token \"}\" in /s/t/c.php on line 7"}},
        {"page text that only looks like a message",
         "<p>Warning: the road is closed.</p>\n<p>Notice: opening hours changed</p>\n"
         "<h2>Fatal error</h2>",
         {}},
        {"clean page", "<html><body><p>Hello</p></body></html>", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(php_messages(c.page), c.expected) << c.name;
    }
}

TEST(VerifyHttpGet, ReadsStatusHeadersAndBody) {
    HttpResponse plain = parse_http_response(
        "HTTP/1.0 200 OK\r\nContent-Type: text/HTML; charset=UTF-8\r\nX: y\r\n\r\n<p>a</p>");
    EXPECT_TRUE(plain.ok);
    EXPECT_EQ(plain.status, 200);
    // The type is lower-cased and cut at the semicolon, so callers can compare it with a plain
    // "text/html".
    EXPECT_EQ(plain.content_type, "text/html");
    EXPECT_EQ(plain.body, "<p>a</p>");

    HttpResponse moved = parse_http_response(
        "HTTP/1.1 301 Moved Permanently\r\nLocation: http://127.0.0.1:9/about/\r\n\r\n");
    EXPECT_EQ(moved.status, 301);
    EXPECT_EQ(moved.location, "http://127.0.0.1:9/about/");
    EXPECT_EQ(moved.body, "");

    // Chunks of 4 and 5 bytes are joined, the size lines are removed, and the chunk of size 0 ends
    // the body.
    HttpResponse chunked = parse_http_response(
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: "
        "chunked\r\n\r\n4\r\nWiki\r\n5\r\npedia\r\n0\r\n\r\n");
    EXPECT_EQ(chunked.body, "Wikipedia");

    // No text at all, no status line, and a status that is not a number: each is reported through
    // ok, without a throw.
    EXPECT_FALSE(parse_http_response("").ok);
    EXPECT_FALSE(parse_http_response("garbage\r\n\r\n").ok);
    EXPECT_FALSE(parse_http_response("HTTP/1.1 abc\r\n\r\n").ok);
}

TEST(VerifyRenderedSite, SavedFileOfAPath) {
    struct Case {
        std::string path;
        bool html;
        std::string expected;
    };
    // An empty result means that the path gets no file. HTML pages go to index.html in a folder of
    // their own, so /about and /about/ share one file, while a path that already names a file,
    // such as /wp-login.php, keeps that name. A folder path that is not HTML, a path with "..",
    // and one without a leading slash are not saved.
    const std::vector<Case> cases{
        {"/", true, "index.html"},
        {"/about/", true, "about/index.html"},
        {"/category/blog/page/2/", true, "category/blog/page/2/index.html"},
        {"/about", true, "about/index.html"},
        {"/wp-login.php", true, "wp-login.php"},
        {"/wp-content/themes/t/assets/site.css", false, "wp-content/themes/t/assets/site.css"},
        {"/feed/", false, ""},
        {"/a/../../etc/passwd", false, ""},
        {"relative/", true, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(saved_file_for(c.path, c.html), c.expected) << c.path;
    }
}

// Builds a canned answer for the crawl. ok is true even for 404 and 500, because it says that an
// answer arrived, not that the page is good.
HttpResponse answer(int status, std::string type, std::string body, std::string location = {}) {
    HttpResponse r;
    r.ok = true;
    r.status = status;
    r.content_type = std::move(type);
    r.body = std::move(body);
    r.location = std::move(location);
    return r;
}

// A served site: its pages refer to each other with the server's address,
// relative and root-relative URLs; one page fails with a PHP error, one
// linked page is missing, one seed answers 404, and a linked page fails with
// a server error (reported on that page, not as a missing URL).
TEST(VerifyRenderedSite, SavesEveryReachablePageAndReportsRenderProblems) {
    const std::string base = "http://127.0.0.1:8123";
    // The keys are the targets as the walk asks for them. The page links /t/site.css?ver=1 but the
    // key has no query, so the walk has to drop it before fetching; the seed /?s=word, by
    // contrast, is asked for with its query.
    const std::map<std::string, HttpResponse> site{
        {"/", answer(200, "text/html",
                     "<link rel=\"stylesheet\" href=\"" + base + "/t/site.css?ver=1\"><a href=\"" +
                         base +
                         "/blog/\">b</a><a href=\"/about\">a</a><a href=\"https://example.org/\">"
                         "x</a><script>var u = \"http:\\/\\/127.0.0.1:8123\\/x\";</script>")},
        {"/t/site.css", answer(200, "text/css", "a { background: url(img/a.png) }")},
        {"/t/img/a.png", answer(200, "image/png", "PNG")},
        {"/blog/",
         answer(200, "text/html", "<a href=\"post/\">p</a><a href=\"" + base + "/gone/\">g</a>")},
        {"/blog/post/", answer(500, "text/html",
                               "<br />\n<b>Fatal error</b>:  Uncaught Error: Call to undefined "
                               "function f() in /s/t/single.php:2\n")},
        {"/about", answer(301, "text/html", "", base + "/about/")},
        {"/about/", answer(200, "text/html", "<p>About</p><a href=\"/broken/\">x</a>")},
        {"/broken/", answer(500, "text/html",
                            "<b>Warning</b>:  Undefined variable $x in <b>/s/t/page.php</b> on "
                            "line <b>4</b><br />")},
        {"/?s=word", answer(200, "text/html", "<p>Results</p>")},
    };
    std::vector<std::string> requested;
    // Stands in for the server and notes each request, so the test can count them afterwards. A
    // path that is not in the map answers 404.
    auto fetch = [&](const std::string& target) {
        requested.push_back(target);
        auto it = site.find(target);
        return it == site.end() ? answer(404, "text/html", "<p>Not found</p>") : it->second;
    };
    fs_utils::TempDir out("moxal-crawl-");
    // Each seed pairs a target with the file to save it as; an empty name leaves the choice to the
    // path. /?s=word needs a name of its own because its path is the same as the home page's. The
    // last argument is the limit on fetches.
    CrawlResult r = crawl_site(fetch,
                               {{"/", ""},
                                {"/blog/post/", ""},
                                {"/missing-entry/", ""},
                                {"/?s=word", "search/index.html"}},
                               out.path(), base, 100);
    std::map<std::string, std::vector<std::string>> problems;
    for (const PageReport& p : r.problems) {
        problems[p.page] = p.problems;
    }
    // The keys are the files the pages would be saved as. A seed that answers 404 is a problem,
    // since it was asked for by name. /gone/ was merely linked and is not listed, whereas the
    // linked /broken/ is, because a server error is reported wherever it occurs.
    const std::map<std::string, std::vector<std::string>> expected_problems{
        {"blog/post/index.html",
         {"GET /blog/post/ answered HTTP 500",
          "PHP Fatal error: Uncaught Error: Call to undefined function f() in /s/t/single.php:2"}},
        {"missing-entry/index.html", {"GET /missing-entry/ answered HTTP 404"}},
        {"broken/index.html",
         {"GET /broken/ answered HTTP 500",
          "PHP Warning: Undefined variable $x in /s/t/page.php on line 4"}},
    };
    EXPECT_EQ(problems, expected_problems);
    // Paths that answered with an error are left out, and so is the search seed; the redirect
    // /about counts as served beside its destination.
    EXPECT_EQ(r.served_paths, (std::set<std::string>{"/", "/t/site.css", "/t/img/a.png", "/blog/",
                                                     "/about", "/about/"}));
    // The four seeds plus seven addresses found on the way: the stylesheet, its image, /blog/,
    // /about, /about/, /broken/ and /gone/. The link from /blog/ to post/ leads to a seed and is
    // not fetched a second time.
    EXPECT_EQ(r.fetched, 11);
    EXPECT_FALSE(r.limit_reached);
    // The server's address is removed from saved pages, also where a script writes it with escaped
    // slashes, so that the links work without that server. The link to another host stays as it
    // was.
    EXPECT_EQ(fs_utils::read_file_bytes(out.path() / "index.html"),
              "<link rel=\"stylesheet\" href=\"/t/site.css?ver=1\"><a href=\"/blog/\">b</a><a "
              "href=\"/about\">a</a><a href=\"https://example.org/\">x</a><script>var u = "
              "\"\\/x\";</script>");
    EXPECT_EQ(fs_utils::read_file_bytes(out.path() / "t" / "img" / "a.png"), "PNG");
    EXPECT_TRUE(fs::is_regular_file(out.path() / "about" / "index.html"));
    EXPECT_TRUE(fs::is_regular_file(out.path() / "search" / "index.html"));
    EXPECT_FALSE(fs::exists(out.path() / "gone")) << "a missing linked page leaves no file";
    // Looked up once and not retried after the 404.
    EXPECT_EQ(std::count(requested.begin(), requested.end(), "/gone/"), 1);

    // The limit stops the walk and says so.
    fs_utils::TempDir small("moxal-crawl-");
    // The home page alone links to more addresses than a limit of two allows, so the walk must
    // stop with work left.
    CrawlResult limited = crawl_site(fetch, {{"/", ""}}, small.path(), base, 2);
    EXPECT_EQ(limited.fetched, 2);
    EXPECT_TRUE(limited.limit_reached);
}

#ifndef _WIN32
// Whether the process runs; a zombie waiting for the system to collect it
// (its parent ended) counts as ended.
bool alive(pid_t pid) {
    // Forty tries 50 ms apart give a process about two seconds to disappear. The first sign of its
    // end returns false; true needs all the tries to find it running.
    for (int i = 0; i < 40; ++i) {
        std::string stat;
        try {
            // Where this file cannot be read, stat stays empty and the signal test below decides
            // alone.
            stat = fs_utils::read_file_bytes("/proc/" + std::to_string(pid) + "/stat");
        } catch (const std::exception&) {
        }
        // The state letter follows the program name, which stands in parentheses and may itself
        // contain a parenthesis, hence the search from the end. In "123 (sh) Z 1" the match is at
        // the closing one, and the letter lies two characters on.
        const std::size_t state = stat.rfind(") ");
        // Signal 0 delivers nothing and merely tests whether the process exists. A zombie still
        // exists for kill, so its state Z has to be checked as well.
        if (::kill(pid, 0) != 0 || (state != std::string::npos && stat[state + 2] == 'Z')) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// The servers of a render must not outlive it: stop() ends the program and
// what it started, and so does the destructor.
TEST(VerifyBackgroundProcess, StopEndsTheProgramAndItsChildren) {
    fs_utils::TempDir dir("moxal-bg-");
    const fs::path pid_file = dir.path() / "child.pid";
    // Waits up to five seconds for the shell to create the file. The redirection creates it before
    // echo fills it, so the further pause lets the number arrive; stoi throws on an empty file.
    auto child_pid = [&] {
        for (int i = 0; i < 100 && !fs::exists(pid_file); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return static_cast<pid_t>(std::stoi(fs_utils::read_file_bytes(pid_file)));
    };
    // The shell starts a child in the background, stores its process id in the working directory
    // and then waits. Without the wait the shell would exit at once, and running() could not be
    // true below.
    const ProcessRequest request{
        {"sh", "-c", "sleep 60 & echo $! > child.pid; echo started; wait"}, dir.path(), {}, {}};
    {
        BackgroundProcess server;
        ASSERT_TRUE(server.start(request, dir.path() / "server.log"));
        const pid_t child = child_pid();
        EXPECT_TRUE(server.running());
        server.stop();
        EXPECT_FALSE(server.running());
        EXPECT_FALSE(alive(child)) << "the program's child outlived stop()";
        // The program's standard output goes to the log file, and the shell's own line is all it
        // holds.
        EXPECT_EQ(fs_utils::read_file_bytes(dir.path() / "server.log"), "started\n");
    }
    // Otherwise the second round could find the old file and check the child that has already
    // ended.
    fs::remove(pid_file);
    // Declared outside the block, because it is checked after the destructor has run.
    pid_t child = 0;
    {
        BackgroundProcess server;
        ASSERT_TRUE(server.start(request, dir.path() / "server.log"));
        child = child_pid();
    }
    EXPECT_FALSE(alive(child)) << "the program's child outlived its BackgroundProcess";

    // A program that cannot be found makes start() return false, so callers learn of it at once
    // and not through a server that never answers.
    BackgroundProcess missing;
    EXPECT_FALSE(
        missing.start({{"moxal-no-such-program"}, dir.path(), {}, {}}, dir.path() / "missing.log"));
}

// A server that takes the connection and never answers: the fetch ends as
// soon as the verify is cancelled, long before its time-out.
TEST(VerifyHttpGet, ACancelEndsAFetchThatWaitsForAnAnswer) {
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // The port is still 0 here, which lets the system pick a free one; getsockname reads the
    // choice back. A fixed number could clash with another program.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // Nothing calls accept: the system completes the connection from the listen queue, so the
    // client connects and then waits for an answer that does not come.
    ASSERT_EQ(::listen(listener, 4), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    const int port = ntohs(addr.sin_port);
    const auto start = std::chrono::steady_clock::now();
    HttpResponse r;
    {
        // The condition turns true 300 ms after the start, when the fetch is already waiting.
        ProcessCancelScope scope([&] {
            return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(300);
        });
        r = http_get(port, "/", std::chrono::seconds(60));
    }
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "cancelled");
    // Well under the 60-second time-out passed to the fetch, so it is the cancel that ended it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    ::close(listener);

    // With the listener closed and the scope gone, the same port refuses the connection, and the
    // error text differs from that of a cancel.
    HttpResponse refused = http_get(port, "/", std::chrono::seconds(5));
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.error.starts_with("cannot connect")) << refused.error;
}
#endif

}  // namespace
}  // namespace moxal::verify
