// Runs an external program (a site engine) without a shell: arguments go to
// the program as they are, so no path or name from a template can change
// what runs. Standard output and error are captured together.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace moxal::verify {

struct ProcessResult {
    bool started = false;  // false when the program could not be run at all
    int exit_code = -1;    // -1 when it ended by a signal or timed out
    bool timed_out = false;
    bool cancelled = false;  // ended through a ProcessCancelScope
    std::string output;      // standard output and error, interleaved
};

struct ProcessRequest {
    std::vector<std::string> argv;  // argv[0] is looked up on PATH
    std::filesystem::path cwd;
    std::map<std::string, std::string> env;  // added to (or replacing in) the environment
    std::chrono::seconds timeout{600};
};

ProcessResult run_process(const ProcessRequest& request);

// While an instance lives, every run_process on this thread ends its program
// (with the program's children) soon after `cancelled` answers true. The
// engines run deep inside the site builders; a cancel of the caller reaches
// them this way without every builder passing it on.
class ProcessCancelScope {
  public:
    explicit ProcessCancelScope(std::function<bool()> cancelled);
    ~ProcessCancelScope();
    ProcessCancelScope(const ProcessCancelScope&) = delete;
    ProcessCancelScope& operator=(const ProcessCancelScope&) = delete;

  private:
    std::function<bool()> cancelled_;
    const std::function<bool()>* previous_;
};

// Whether the innermost ProcessCancelScope of this thread asks to stop.
bool process_cancel_requested();

// A server program that runs beside the caller (a database, a web server)
// until stop() or the destructor ends it with its children. Its output goes
// to a log file. No shell is involved, as with run_process.
class BackgroundProcess {
  public:
    BackgroundProcess() = default;
    ~BackgroundProcess();
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    // False when the program could not be started.
    bool start(const ProcessRequest& request, const std::filesystem::path& log_file);
    // Whether it still runs.
    bool running();
    // Ends the program's process group: a polite signal first, then a kill.
    void stop();

  private:
    int pid_ = -1;
};

// The program's full path when it is on PATH (or `name` is a path to an
// executable file), else nothing.
std::optional<std::filesystem::path> find_program(const std::string& name);

}  // namespace moxal::verify
