/*
 * Starts the built command-line program, waits for it to end and returns its exit code with what
 * it wrote to both output streams. The streams go to files in a temporary folder, not to pipes, so
 * a child that prints a lot cannot block on a full pipe while the parent waits. The files are read
 * only after the wait.
 */
#include "support/cli_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/util/fs_utils.h"
#include "support/test_paths.h"

extern char** environ;

namespace moxal::test {

CliResult run_cli(const std::vector<std::string>& args) {
    fs_utils::TempDir temp("moxal-cli-test-");
    std::string out_path = (temp.path() / "out").string();
    std::string err_path = (temp.path() / "err").string();

    std::vector<std::string> argv_storage{cli_path().string()};
    argv_storage.insert(argv_storage.end(), args.begin(), args.end());
    // These pointers point into argv_storage, so it must not change from here until the spawn.
    std::vector<char*> argv;
    argv.reserve(argv_storage.size() + 1);
    for (auto& a : argv_storage) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    CliResult result;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // Stays -1 when the spawn fails, and is also -1 when a signal ended the child.
        result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = fs_utils::read_file_bytes(out_path);
    result.err = fs_utils::read_file_bytes(err_path);
    return result;
}

}  // namespace moxal::test
