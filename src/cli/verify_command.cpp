// moxal-cli verify PROJECT: converts the project into a temporary folder,
// builds a small site around the theme with the engine installed on this
// machine and checks every built page.
#include <iostream>

#include "cli/commands.h"
#include "cli/project_target.h"
#include "cli/verify_options.h"
#include "core/util/fs_utils.h"
#include "core/verify/verifier.h"

namespace moxal::cli {

namespace {

namespace fs = std::filesystem;

// The exit statuses promised at the end of this text are produced by run_verify, so the two have
// to change together.
const char* kHelp =
    "Usage: moxal-cli verify PROJECT [OPTIONS]\n\n"
    "Converts PROJECT (a project folder or a .moxalproj package) into a\n"
    "temporary folder, writes a small site around the theme with sample content\n"
    "made from the template's own sample items (one entry more than the largest\n"
    "loop shows), builds it with the engine installed on this machine and checks\n"
    "the built pages: the build shows no errors or warnings, every local URL\n"
    "resolves, no partial appears twice and the home page shows its partials,\n"
    "loops hold items, and no data-moxal- marker is left. Prints one line per\n"
    "built file.\n\n"
    "Engines: hugo, jekyll and pelican as installed commands; eleventy and astro\n"
    "through npx from /opt/moxal-engines (or $MOXAL_ENGINES_DIR); publii by\n"
    "compiling and rendering every template with Handlebars through node;\n"
    "wordpress by php -l on every PHP file, then, when WordPress is installed,\n"
    "by rendering every page of a throwaway WordPress site (private MariaDB,\n"
    "PHP's built-in server). scripts/install-engines.sh installs them.\n\n"
    "Options:\n"
    "  --engine KEY     engine to verify with instead of generatorType\n"
    "  --manifest FILE  manifest to use (default: PROJECT/manifest.json)\n"
    "  --keep DIR       build in DIR (created when missing) and keep it\n"
    "  -h, --help       show this help\n\n"
    "Exit status: 0 when every check holds, 1 when one fails (or the conversion\n"
    "fails), 2 for a bad command line, 3 when the engine is not installed.\n";

// Runs in a fixed order: parse, answer help, open the project, choose a work folder, verify,
// report. Errors thrown after parsing are not caught here and pass to the caller.
int run_verify(const Args& args) {
    VerifyOptions options;
    // A returned text means failure. The false turns off the preview options, so --port and
    // --watch are rejected as unexpected arguments.
    if (std::optional<std::string> error = parse_verify_options(args, options, false)) {
        std::cerr << "moxal-cli: " << *error << " (see 'moxal-cli verify --help')\n";
        return 2;
    }
    // Has to come before the project is opened, because the parser accepts --help without PROJECT
    // and options.project may then be empty.
    if (options.help) {
        std::cout << kHelp;
        return 0;
    }
    ProjectTarget target = open_project_target(options.project, options.manifest, options.engine);
    // Declared outside the branch so that the folder object lives until the function returns, past
    // the build and the report. With --keep it stays null and the user's folder is never handed to
    // a TempDir.
    std::unique_ptr<fs_utils::TempDir> temp;
    // Made absolute so that later use does not depend on the current directory.
    fs::path work = options.keep ? fs::absolute(*options.keep) : fs::path();
    if (!options.keep) {
        temp = std::make_unique<fs_utils::TempDir>("moxal-verify-");
        work = temp->path();
    }
    // Needed for a --keep folder that does not exist yet; one that already exists is no error.
    fs::create_directories(work);
    Project project = target.project;
    // The verifier gets the lower-cased key without its version. Only this copy changes, so
    // target.project keeps the value as written.
    project.generatorType = target.engine;
    verify::VerifyResult result = verify::verify_theme({project, target.manifest, work});
    std::cout << verify::format_verify_report(result);
    // Any status other than these two gives 1, including one added to the enum later. Status 2
    // stays reserved for the command-line errors above.
    switch (result.status) {
        case verify::VerifyStatus::Passed:
            return 0;
        case verify::VerifyStatus::NotInstalled:
            return 3;
        default:
            return 1;
    }
}

const CommandRegistration registration{{
    "verify",
    "verify PROJECT [--engine KEY] [--manifest FILE] [--keep DIR]",
    "Convert, build a small site with the installed engine and check every\n"
    "built page; exit 0 only when every check holds.",
    run_verify,
    26,
}};

}  // namespace

}  // namespace moxal::cli
