// moxal-cli preview PROJECT: verifies the theme as verify does, then serves
// the built site on 127.0.0.1 and prints its address; with --watch it
// converts and builds again whenever a template file changes.
#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

#include "cli/commands.h"
#include "cli/project_target.h"
#include "cli/verify_options.h"
#include "core/util/fs_utils.h"
#include "core/verify/change_watch.h"
#include "core/verify/static_server.h"
#include "core/verify/verifier.h"

namespace moxal::cli {

namespace {

namespace fs = std::filesystem;

const char* kHelp =
    "Usage: moxal-cli preview PROJECT [OPTIONS]\n\n"
    "Does what 'moxal-cli verify' does, then serves the built site on\n"
    "127.0.0.1 and prints its address. The site is served even when a check\n"
    "failed, so that the problem can be seen. Stop it with Ctrl+C.\n\n"
    "Options:\n"
    "  --engine KEY     engine to build with instead of generatorType\n"
    "  --manifest FILE  manifest to use (default: PROJECT/manifest.json)\n"
    "  --port N         port to listen on (default: a free one)\n"
    "  --watch          convert and build again when a template file changes\n"
    "  --keep DIR       build in DIR and keep it\n"
    "  -h, --help       show this help\n\n"
    "Exit status: 1 when the conversion or the build produced no site, 2 for a\n"
    "bad command line, 3 when the engine is not installed; 0 after Ctrl+C.\n";

// volatile sig_atomic_t is a type that a signal handler may portably write; the serving loop polls
// it.
volatile std::sig_atomic_t stop_requested = 0;

// Only sets the flag, because little else is allowed inside a signal handler. Stopping the server
// is left to run_preview.
void on_signal(int) {
    stop_requested = 1;
}

// One build in a fresh folder under `base`; the previous folder is removed
// once the server has moved on.
struct Build {
    // The folder is kept beside the result so that run_preview can delete this build once a newer
    // one is being served.
    verify::VerifyResult result;
    fs::path folder;
};

// The round number gives each build its own folder, build-1, then build-2, so the pages being
// served stay untouched while the next build runs. Prints the report whether or not the checks
// passed.
Build build_once(const ProjectTarget& target, const fs::path& base, int round) {
    Build build;
    build.folder = base / ("build-" + std::to_string(round));
    // With --keep, an earlier run may have left a folder of the same name; clearing it keeps old
    // output from mixing with the new.
    fs_utils::remove_tree(build.folder);
    fs::create_directories(build.folder);
    Project project = target.project;
    project.generatorType = target.engine;
    build.result = verify::verify_theme({project, target.manifest, build.folder});
    std::cout << verify::format_verify_report(build.result) << std::flush;
    return build;
}

// Failed is accepted along with Passed, since a failed check can still leave pages worth looking
// at. An empty site_dir, or one that isn't a folder on disk, counts as no site.
bool has_site(const verify::VerifyResult& r) {
    std::error_code ec;
    return (r.status == verify::VerifyStatus::Passed || r.status == verify::VerifyStatus::Failed) &&
           !r.site_dir.empty() && fs::is_directory(r.site_dir, ec);
}

int run_preview(const Args& args) {
    VerifyOptions options;
    if (std::optional<std::string> error = parse_verify_options(args, options, true)) {
        std::cerr << "moxal-cli: " << *error << " (see 'moxal-cli preview --help')\n";
        return 2;
    }
    if (options.help) {
        std::cout << kHelp;
        return 0;
    }
    ProjectTarget target = open_project_target(options.project, options.manifest, options.engine);
    std::unique_ptr<fs_utils::TempDir> temp;
    // With --keep the builds go into the user's folder and temp stays null. Otherwise temp owns
    // the base folder and must live as long as the server does, so it is declared at function
    // level.
    fs::path base = options.keep ? fs::absolute(*options.keep) : fs::path();
    if (!options.keep) {
        temp = std::make_unique<fs_utils::TempDir>("moxal-preview-");
        base = temp->path();
    }
    int round = 1;
    Build current = build_once(target, base, round);
    // The first build decides whether there is anything to serve: 3 for a missing engine, 1 for no
    // site. Later builds in the loop can't end the command this way.
    if (current.result.status == verify::VerifyStatus::NotInstalled) {
        return 3;
    }
    if (!has_site(current.result)) {
        return 1;
    }
    verify::StaticServer server;
    // The address below is printed from server.port() rather than options.port, because without
    // --port the number is known only after the start.
    server.start(current.result.site_dir, options.port);
    std::cout << "Serving the built site at http://127.0.0.1:" << server.port() << "/"
              << (options.watch ? " (watching " + target.input_dir.string() + ")" : "")
              << "\nPress Ctrl+C to stop.\n"
              << std::flush;
    // From here Ctrl+C sets the flag instead of ending the process, so the loop can finish, the
    // server is stopped and the local objects are destroyed as usual.
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    verify::ChangeWatch watch(target.input_dir);
    while (!stop_requested) {
        // Limits the polling to about twice a second. A stop request is seen after at most about
        // that long, or once a running build has finished.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // Without --watch the first test is enough and the template folder is not checked for
        // changes.
        if (!options.watch || !watch.changed()) {
            continue;
        }
        std::cout << "Template changed: converting and building again.\n" << std::flush;
        // The number goes up even if the build fails, so a round never reuses an earlier folder of
        // this run.
        Build next = build_once(target, base, ++round);
        if (has_site(next.result)) {
            // The order matters: the server moves to the new site first, then the old folder is
            // deleted, and only then is current replaced, since it still names the folder to
            // delete. After build-2 succeeds, build-1 is gone and current holds build-2.
            server.set_root(next.result.site_dir);
            fs_utils::remove_tree(current.folder);
            current = std::move(next);
            std::cout << "Serving the new build at http://127.0.0.1:" << server.port() << "/\n"
                      << std::flush;
        } else {
            // current is left unchanged, so the next good build still removes the folder that is
            // being served now.
            std::cout << "Still serving the previous build.\n" << std::flush;
        }
    }
    server.stop();
    return 0;
}

// Order 27 places it after lint (25) and before new (30) in the help text.
const CommandRegistration registration{{
    "preview",
    "preview PROJECT [--engine KEY] [--manifest FILE] [--port N] [--watch]",
    "Verify, then serve the built site on 127.0.0.1 and print its address;\n"
    "--watch builds again when a template file changes.",
    run_preview,
    27,
}};

}  // namespace

}  // namespace moxal::cli
