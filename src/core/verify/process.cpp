/*
 * Starts programs with fork and execve, either to their end with the output read through a pipe,
 * or beside the caller with the output in a log file. Both ways pass through find_program,
 * prepare_launch and exec_child, so arguments, environment and working directory are treated
 * alike. Each child leads its own process group, and a stop signals the whole group. A
 * thread-local pointer to the innermost ProcessCancelScope lets run_process notice a cancel while
 * it waits. On Windows nothing is started and the results say so.
 */
#include "core/verify/process.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/util/text.h"

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

extern char** environ;

namespace moxal::verify {

namespace fs = std::filesystem;

namespace {
thread_local const std::function<bool()>* current_cancel = nullptr;

}  // namespace

bool process_cancel_requested() {
    return current_cancel != nullptr && (*current_cancel)();
}

// Scopes nest like a stack: the new one remembers the pointer it replaces, and an outer scope is
// not asked while an inner one lives. The pointer leads into this object, so the object must stay
// where it is and be destroyed on the thread that made it, in reverse order.
ProcessCancelScope::ProcessCancelScope(std::function<bool()> cancelled)
    : cancelled_(std::move(cancelled)), previous_(current_cancel) {
    current_cancel = &cancelled_;
}

ProcessCancelScope::~ProcessCancelScope() {
    current_cancel = previous_;
}

// A name with a slash is checked as given and never looked up on PATH. Empty PATH entries are
// skipped, and the error_code overload makes a folder that cannot be examined count as "not here"
// instead of throwing.
std::optional<fs::path> find_program(const std::string& name) {
    std::error_code ec;
    auto executable = [&](const fs::path& p) {
#ifdef _WIN32
        return fs::is_regular_file(p, ec);
#else
        return fs::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
#endif
    };
    if (name.find('/') != std::string::npos) {
        return executable(name) ? std::optional<fs::path>(name) : std::nullopt;
    }
    const char* path = std::getenv("PATH");
    for (const std::string& dir : text::split(path ? path : "", ':')) {
        if (!dir.empty() && executable(fs::path(dir) / name)) {
            return fs::path(dir) / name;
        }
    }
    return std::nullopt;
}

#ifdef _WIN32
ProcessResult run_process(const ProcessRequest&) {
    return {};  // building sites is not supported on this platform yet
}
BackgroundProcess::~BackgroundProcess() = default;
bool BackgroundProcess::start(const ProcessRequest&, const std::filesystem::path&) {
    return false;
}
bool BackgroundProcess::running() {
    return false;
}
void BackgroundProcess::stop() {}
#else

namespace {

// Inherited entries whose key is in `extra` are left out before the new ones are added, so with
// PATH in `extra` the child sees only the new PATH, not two entries.
std::vector<std::string> merged_environment(const std::map<std::string, std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry(*e);
        std::string key = entry.substr(0, entry.find('='));
        if (!extra.count(key)) {
            env.push_back(std::move(entry));
        }
    }
    for (const auto& [key, value] : extra) {
        env.push_back(key + "=" + value);
    }
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    out.reserve(strings.size() + 1);
    for (std::string& s : strings) {
        out.push_back(s.data());
    }
    // execve finds the end of the table by this null pointer.
    out.push_back(nullptr);
    return out;
}

// What a child needs, all prepared before fork(): between fork() and exec()
// only async-signal-safe calls are made.
struct Launch {
    std::string program;
    std::string cwd;
    std::vector<std::string> argv;
    std::vector<std::string> env;
    std::vector<char*> argv_p;
    std::vector<char*> env_p;
};

// Filled in place: the pointer tables point into the strings beside them.
void prepare_launch(const ProcessRequest& request, const fs::path& program, Launch& launch) {
    launch.program = program.string();
    launch.cwd = request.cwd.string();
    launch.argv = request.argv;
    launch.env = merged_environment(request.env);
    // The tables come last, once the strings have their final place. Changing or copying a Launch
    // afterwards would leave them pointing at the wrong strings.
    launch.argv_p = pointers(launch.argv);
    launch.env_p = pointers(launch.env);
}

// In the child: its own process group (so that stopping it ends whatever it
// started), output and errors to out_fd, no input, then the program.
[[noreturn]] void exec_child(const Launch& launch, int out_fd) {
    ::setpgid(0, 0);
    ::dup2(out_fd, 1);
    ::dup2(out_fd, 2);
    // When out_fd is itself 1 or 2, closing it would take away the output just set up.
    if (out_fd > 2) {
        ::close(out_fd);
    }
    int null_in = ::open("/dev/null", O_RDONLY);
    if (null_in >= 0) {
        ::dup2(null_in, 0);
    }
    if (!launch.cwd.empty() && ::chdir(launch.cwd.c_str()) != 0) {
        _exit(127);
    }
    ::execve(launch.program.c_str(), launch.argv_p.data(), launch.env_p.data());
    _exit(127);
}

}  // namespace

ProcessResult run_process(const ProcessRequest& request) {
    ProcessResult result;
    if (request.argv.empty()) {
        return result;
    }
    std::optional<fs::path> program = find_program(request.argv[0]);
    if (!program) {
        // `started` stays false here, and the output tells the caller why.
        result.output = request.argv[0] + ": command not found";
        return result;
    }
    Launch launch;
    prepare_launch(request, *program, launch);

    int fds[2];
    if (::pipe(fds) != 0) {
        return result;
    }
    // Parent and child both call setpgid, so the group exists before the first kill(-pid),
    // whichever of them runs first.
    pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return result;
    }
    if (pid == 0) {
        ::close(fds[0]);
        exec_child(launch, fds[1]);
    }
    ::setpgid(pid, pid);
    ::close(fds[1]);
    // True once the fork worked. A failed chdir or execve shows up later as exit code 127.
    result.started = true;
    const auto deadline = std::chrono::steady_clock::now() + request.timeout;
    char buffer[8192];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.timed_out = true;
            ::kill(-pid, SIGKILL);
            break;
        }
        if (process_cancel_requested()) {
            result.cancelled = true;
            ::kill(-pid, SIGKILL);
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        // Waits at most 200 ms at a time, so that a cancel is noticed even while the program
        // prints nothing.
        int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 200)));
        if (ready < 0 && errno != EINTR) {
            break;
        }
        if (ready <= 0) {
            continue;
        }
        ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0) {
            break;  // the program (and whatever inherited its output) is done
        }
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A program killed by a signal, here or elsewhere, keeps the exit code -1.
    if (!result.timed_out && !result.cancelled && WIFEXITED(status)) {
        result.exit_code = WEXITSTATUS(status);
    }
    return result;
}

BackgroundProcess::~BackgroundProcess() {
    stop();
}

bool BackgroundProcess::start(const ProcessRequest& request, const fs::path& log_file) {
    stop();
    if (request.argv.empty()) {
        return false;
    }
    std::optional<fs::path> program = find_program(request.argv[0]);
    if (!program) {
        return false;
    }
    Launch launch;
    prepare_launch(request, *program, launch);
    const std::string log = log_file.string();
    pid_t pid = ::fork();
    if (pid < 0) {
        return false;
    }
    if (pid == 0) {
        // O_TRUNC empties the log of an earlier run. O_CLOEXEC closes this descriptor at execve,
        // while the copies dup2 makes for output and errors stay open.
        int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out < 0) {
            _exit(127);
        }
        exec_child(launch, out);
    }
    ::setpgid(pid, pid);
    pid_ = pid;
    // Means only that the fork worked; a child that could not open its log or run the program has
    // exited with 127, which running() finds out.
    return true;
}

bool BackgroundProcess::running() {
    if (pid_ <= 0) {
        return false;
    }
    int status = 0;
    // With WNOHANG the answer is 0 while the program runs. Once it has ended, this call also
    // collects it, so pid_ must be reset: the system may give the number to another process.
    pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_ || (r < 0 && errno != EINTR)) {
        ::kill(-pid_, SIGKILL);  // whatever it started goes with it
        pid_ = -1;
        return false;
    }
    return true;
}

void BackgroundProcess::stop() {
    if (pid_ <= 0) {
        return;
    }
    ::kill(-pid_, SIGTERM);
    // Up to five seconds to shut down (a database flushes its files).
    for (int i = 0; i < 100; ++i) {
        int status = 0;
        pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == pid_ || (r < 0 && errno != EINTR)) {
            ::kill(-pid_, SIGKILL);
            pid_ = -1;
            return;
        }
        ::usleep(50 * 1000);
    }
    ::kill(-pid_, SIGKILL);
    // The killed program still has to be collected, or it would remain as a zombie.
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}
#endif

}  // namespace moxal::verify
