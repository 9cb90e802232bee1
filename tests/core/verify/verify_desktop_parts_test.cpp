// The parts of verify and preview that the desktop app drives: the life of a
// served preview, cancelling a running engine, and the verify steps and
// cancel seen through a control.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/util/fs_utils.h"
#include "core/verify/engine_availability.h"
#include "core/verify/preview_site.h"
#include "core/verify/process.h"
#include "core/verify/verifier.h"
#include "support/test_paths.h"

namespace moxal::verify {
namespace {

namespace fs = std::filesystem;

// The body of GET `path` on 127.0.0.1:`port`, or nothing when no server
// answers there.
std::optional<std::string> http_get(int port, const std::string& path) {
    int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Address and port go into the structure in network byte order, hence htonl and htons.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(sock);
        // An empty optional means that no connection was made, which lets the tests tell a stopped
        // server from one that sends an empty body.
        return std::nullopt;
    }
    // HTTP/1.0 without keep-alive: the server is expected to close the connection after its
    // answer, and that close is what ends the read loop below.
    const std::string request = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
    ::send(sock, request.data(), request.size(), 0);
    std::string response;
    char buffer[4096];
    // recv returns 0 at the close and a negative number on an error; both end the loop.
    for (ssize_t n; (n = ::recv(sock, buffer, sizeof buffer, 0)) > 0;) {
        response.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(sock);
    // The body starts after the four bytes of the blank line. Without one, the whole response is
    // returned, so a malformed answer shows up in the failed comparison.
    const std::size_t body = response.find("\r\n\r\n");
    return body == std::string::npos ? response : response.substr(body + 4);
}

int port_of(const std::string& address) {
    return std::stoi(address.substr(address.rfind(':') + 1));
}

// Returned by pointer because serve() takes over the folder. The site lies one level down, so the
// folder to remove and the folder to serve are different paths.
std::unique_ptr<fs_utils::TempDir> built_site(const std::string& home) {
    auto work = std::make_unique<fs_utils::TempDir>("moxal-preview-test-");
    fs_utils::write_text_file(work->path() / "site" / "index.html", home);
    return work;
}

TEST(PreviewSite, ServesReplacesAndStopsRemovingItsFolders) {
    PreviewSite preview;
    EXPECT_FALSE(preview.serving());
    EXPECT_EQ(preview.address(), "");

    auto first = built_site("first build");
    // Copied before the move below, after which first is null and can no longer be asked for its
    // path.
    const fs::path first_dir = first->path();
    const fs::path first_site = first_dir / "site";
    const std::string address = preview.serve(std::move(first), first_site);
    ASSERT_TRUE(address.starts_with("http://127.0.0.1:")) << address;
    EXPECT_TRUE(address.ends_with("/"));
    const int port = port_of(address);
    EXPECT_EQ(http_get(port, "/"), "first build");

    // A rebuild keeps the address and drops the previous build's folder.
    auto second = built_site("second build");
    const fs::path second_dir = second->path();
    EXPECT_EQ(preview.serve(std::move(second), second_dir / "site"), address);
    EXPECT_EQ(http_get(port, "/"), "second build");
    EXPECT_FALSE(fs::exists(first_dir));

    preview.stop();
    EXPECT_FALSE(preview.serving());
    EXPECT_EQ(preview.address(), "");
    EXPECT_FALSE(fs::exists(second_dir));
    // Compared with nullopt and not with an empty body: the connection itself must fail.
    EXPECT_EQ(http_get(port, "/"), std::nullopt) << "the server still answers after stop";
    preview.stop();  // stopping twice is harmless
}

TEST(PreviewSite, TheDestructorStopsTheServer) {
    int port = 0;
    fs::path dir;
    {
        PreviewSite preview;
        auto work = built_site("home");
        dir = work->path();
        port = port_of(preview.serve(std::move(work), dir / "site"));
        // Shows that the server did answer, so the silence after the block is due to the
        // destructor.
        ASSERT_EQ(http_get(port, "/"), "home");
    }
    EXPECT_EQ(http_get(port, "/"), std::nullopt);
    EXPECT_FALSE(fs::exists(dir));
}

TEST(ProcessCancelScope, StopsARunningProgramAndOnlyOnItsThread) {
    std::atomic<bool> cancel{false};
    ProcessResult result;
    const auto started = std::chrono::steady_clock::now();
    std::thread worker([&] {
        // The scope is created on the worker, the thread that calls run_process, because it
        // affects programs started from its own thread.
        ProcessCancelScope scope([&] { return cancel.load(); });
        result = run_process({{"sleep", "30"}, fs::temp_directory_path(), {}});
    });
    // Gives the worker time to start its program, so that the cancel meets one that is running.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Another thread's programs are not affected by the worker's scope.
    EXPECT_EQ(run_process({{"true"}, fs::temp_directory_path(), {}}).exit_code, 0);
    cancel = true;
    // result belongs to the worker until this join; reading it earlier would be a data race.
    worker.join();
    EXPECT_TRUE(result.started);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.exit_code, -1);
    // Far below the 30 seconds of the sleep, so a program that simply ran to its end would fail
    // here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

TEST(VerifyControl, ACancelBeforeTheBuildReportsCancelledAndNoVerdict) {
    const fs::path clean = test::source_dir() / "tests" / "e2e" / "data" / "verify-clean";
    fs_utils::TempDir work("moxal-verify-cancel-");
    Project project{"Clean", (clean / "input").string(), "", "hugo"};
    ConversionControl control;
    std::vector<std::string> steps;
    // Cancelling from inside the callback ties the cancel to the first step and needs no timing.
    control.on_step = [&](const ConversionStep& step) {
        steps.push_back(std::to_string(step.index) + "/" + std::to_string(step.total) + " " +
                        step.label);
        if (step.index == 1) {
            control.cancel();
        }
    };
    VerifyResult result = verify_theme({project, clean / "manifest.json", work.path(), &control});
    EXPECT_EQ(result.status, VerifyStatus::Cancelled);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), "1/3 Converting");
    // More steps may be reported within stage 1 after the cancel, but stage 2 must not begin.
    for (const std::string& step : steps) {
        EXPECT_TRUE(step.starts_with("1/3 ")) << "went on after the cancel: " << step;
    }
    EXPECT_EQ(format_verify_report(result), "verify cancelled\n");
}

TEST(EngineAvailability, UnknownEnginesAreNeverInstalled) {
    EXPECT_FALSE(engine_installed("nonesuch"));
    EXPECT_FALSE(engine_installed(""));
}

}  // namespace
}  // namespace moxal::verify
