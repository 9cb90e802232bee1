// moxal-cli lint PROJECT: checks the template's annotations, links, assets,
// partials and manifest before conversion, and prints each finding in the
// compiler form FILE:LINE:COL: error|warning: text.
#include <iostream>

#include "cli/commands.h"
#include "cli/project_target.h"
#include "core/lint/linter.h"

namespace moxal::cli {

namespace {

namespace fs = std::filesystem;

const char* kHelp =
    "Usage: moxal-cli lint PROJECT [OPTIONS]\n\n"
    "Checks the template of PROJECT (a project folder or a .moxalproj package)\n"
    "before it is converted, and prints every finding as\n"
    "  FILE:LINE:COL: error|warning: text\n"
    "with FILE relative to the current folder. Errors are faults that break the\n"
    "theme (an unknown data-moxal- attribute or value, a loop without an item,\n"
    "an asset URL that resolves to no file, a manifest path that does not exist,\n"
    "bound content inside a sample-only element); warnings are likely mistakes\n"
    "(an unknown bind key, a bind outside a loop, a link to a page that no\n"
    "manifest entry produces, a partial with different content on two pages,\n"
    "two home pages).\n\n"
    "Options:\n"
    "  --manifest FILE  manifest to check (default: PROJECT/manifest.json)\n"
    "  --engine KEY     engine to check for instead of generatorType\n"
    "  -h, --help       show this help\n\n"
    "Exit status: 0 without errors, 1 with at least one error, 2 for a bad\n"
    "command line.\n";

// Forms the plural by adding "s", so it suits only regular nouns. 1 gives "1 error"; 0 and 2 give
// "0 errors" and "2 errors".
std::string count_text(std::size_t n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// Returns 2 for a bad command line and otherwise 0 or 1 by the number of errors found. A
// std::exception thrown while the project is opened or checked is not caught here: main() prints
// it and returns 1.
int run_lint(const Args& args) {
    std::optional<fs::path> project;
    std::optional<fs::path> manifest;
    std::optional<std::string> engine;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Acts at once, so arguments after --help are not looked at, while a mistake before it has
        // already ended the command with 2.
        if (arg == "-h" || arg == "--help") {
            std::cout << kHelp;
            return 0;
        }
        if (arg == "--manifest" || arg == "--engine") {
            if (i + 1 >= args.size()) {
                std::cerr << "moxal-cli: option " << arg << " needs a value\n";
                return 2;
            }
            if (arg == "--manifest") {
                // The increment steps over the value, which the check above has shown to exist.
                manifest = args[++i];
            } else {
                engine = args[++i];
            }
        } else if (arg.starts_with("-") || project) {
            // Reached both for an unknown option and for a second PROJECT, which share one
            // message. Unlike in convert, a lone "-" is refused too.
            std::cerr << "moxal-cli: unexpected argument '" << arg
                      << "' (see 'moxal-cli lint --help')\n";
            return 2;
        } else {
            project = arg;
        }
    }
    if (!project) {
        std::cerr << "moxal-cli: missing PROJECT (see 'moxal-cli lint --help')\n";
        return 2;
    }
    // Keep the target alive until the findings are printed: for a package, its access object holds
    // the temporary folder that the linter reads, and the prefix below asks it which kind of
    // PROJECT this is.
    ProjectTarget target = open_project_target(*project, manifest, engine);
    lint::LintRequest request{target.dir, target.input_dir, target.manifest, target.engine};
    std::vector<lint::Diagnostic> found = lint::lint_project(request);
    // Files are named as the user can open them: through PROJECT as given,
    // or, for a package, inside it.
    std::string prefix = target.access->is_package() ? project->string() + ":"
                                                     : project->lexically_normal().string();
    // Adds the separator that a folder name lacks: "./site" is normalised to "site" and becomes
    // "site/". A package prefix such as "site.moxalproj:" already ends in its own separator and
    // stays as it is.
    if (!prefix.empty() && !prefix.ends_with('/') && !prefix.ends_with(':')) {
        prefix += '/';
    }
    std::size_t errors = 0;
    for (const lint::Diagnostic& d : found) {
        // Only errors are counted. The summary takes the remainder as warnings, so 5 findings with
        // 2 errors give "2 errors, 3 warnings."
        errors += d.severity == lint::Severity::Error ? 1 : 0;
        // A finding in a file with an absolute path gets no prefix, as joining the two would name
        // a path that doesn't exist.
        std::cout << lint::format_diagnostic(d, fs::path(d.file).is_absolute() ? "" : prefix)
                  << '\n';
    }
    std::cout << (found.empty() ? std::string("No problems found.")
                                : count_text(errors, "error") + ", " +
                                      count_text(found.size() - errors, "warning") + ".")
              << '\n';
    // Warnings alone leave the status at 0, so they don't stop a script that tests it.
    return errors > 0 ? 1 : 0;
}

const CommandRegistration registration{{
    "lint",
    "lint PROJECT [--manifest FILE] [--engine KEY]",
    "Check the template's annotations, links, assets and manifest; print\n"
    "FILE:LINE:COL: error|warning: text for each finding.",
    run_lint,
    25,
}};

}  // namespace

}  // namespace moxal::cli
