// moxal-cli convert PROJECT: converts a project folder (holding project.json)
// into a theme, as the desktop app's Convert command does.
#include <filesystem>
#include <iostream>
#include <optional>

#include "cli/commands.h"
#include "cli/project_access.h"
#include "core/conversion.h"
#include "core/log/logger.h"
#include "core/project/project.h"
#include "core/util/text.h"

namespace moxal::cli {

namespace {

namespace fs = std::filesystem;

// Filled by parse_args. project_dir first holds the path as typed, which may be a package file;
// run_convert then replaces it with the unpacked folder. An optional left empty means that the
// value comes from the project.
struct ConvertOptions {
    fs::path project_dir;
    std::optional<fs::path> manifest;
    std::optional<std::string> engine;
    std::optional<fs::path> output;
    bool quiet = false;
    bool help = false;
};

const char* kHelp =
    "Usage: moxal-cli convert PROJECT [OPTIONS]\n\n"
    "Converts the project folder PROJECT (holding project.json) into a theme for\n"
    "the project's engine. The theme folder is the output folder joined with the\n"
    "project name's slug. PROJECT may also be a .moxalproj package: it is\n"
    "unpacked to a temporary folder, and a relative output folder is taken\n"
    "beside the package.\n\n"
    "Options:\n"
    "  --manifest FILE  manifest to use (default: PROJECT/manifest.json when it\n"
    "                   exists, else manifest.json in the input folder)\n"
    "  --engine KEY     engine for this run instead of generatorType\n"
    "  --output DIR     output folder instead of outputPath\n"
    "  --quiet          print no progress lines (a failure still prints its reason)\n"
    "  -h, --help       show this help\n\n"
    "Exit status: 0 when the conversion finished, 1 when it failed.\n";

// Fills `options`; answers an error text for a bad command line.
std::optional<std::string> parse_args(const Args& args, ConvertOptions& options) {
    std::optional<fs::path> project;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Steps i past the value it takes, so the loop doesn't read that value again as an
        // argument. The value is taken even when it starts with a dash: "--engine --quiet" sets
        // the engine to "--quiet" and leaves quiet off.
        auto value = [&]() -> std::optional<std::string> {
            return i + 1 < args.size() ? std::optional(args[++i]) : std::nullopt;
        };
        if (arg == "-h" || arg == "--help") {
            options.help = true;
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "--manifest" || arg == "--engine" || arg == "--output") {
            std::optional<std::string> v = value();
            if (!v) {
                return "option " + arg + " needs a value";
            }
            if (arg == "--manifest") {
                // Made absolute here so that a relative path counts from the current folder, not
                // from the project folder as paths in project.json do.
                options.manifest = fs::absolute(*v);
            } else if (arg == "--engine") {
                options.engine = *v;
            } else {
                options.output = fs::absolute(*v);
            }
        } else if (arg.starts_with("-") && arg != "-") {
            // A lone "-" does not get here; it passes as an ordinary PROJECT argument.
            return "unknown option '" + arg + "'";
        } else if (project) {
            return "unexpected argument '" + arg + "'";
        } else {
            project = arg;
        }
    }
    // Help needs no PROJECT, but parsing goes on after --help, so a bad option elsewhere on the
    // line still gives an error instead of the help text.
    if (!project && !options.help) {
        return std::string("missing PROJECT");
    }
    options.project_dir = project ? fs::absolute(*project) : fs::path();
    return std::nullopt;
}

int run_convert(const Args& args) {
    ConvertOptions options;
    if (std::optional<std::string> error = parse_args(args, options)) {
        std::cerr << "moxal-cli: " << *error << " (see 'moxal-cli convert --help')\n";
        return 2;
    }
    if (options.help) {
        std::cout << kHelp;
        return 0;
    }
    // A package is converted from a temporary copy, removed afterwards; its
    // relative output folder lies beside the package.
    std::optional<ProjectAccess> package;
    // From here on both kinds of PROJECT are handled as a folder. The optional lives until the
    // function returns, so the temporary copy outlasts the conversion that reads it.
    if (is_package_argument(options.project_dir)) {
        package.emplace(options.project_dir);
        options.project_dir = package->dir();
    }
    const fs::path project_file = options.project_dir / "project.json";
    std::optional<Project> loaded = Project::load(project_file);
    if (!loaded) {
        return fail("project.json not found in " + options.project_dir.string());
    }
    // The overrides below change this copy in memory only; this function does not write them back
    // to project.json.
    Project project = *loaded;
    project.inputPath =
        package ? package->resolve(project.inputPath).string()
                : resolve_project_path_value(options.project_dir, project.inputPath).string();
    // The first match wins: --output, already absolute, then a package's own outputPath, then a
    // folder project's. For /work/site.moxalproj with outputPath "out" the second branch gives
    // /work/out, where the temporary folder would have been lost with the result in it.
    if (options.output) {
        project.outputPath = options.output->string();
    } else if (package) {
        project.outputPath =
            output_beside_package(package->package_file(), project.outputPath).string();
    } else {
        project.outputPath =
            resolve_project_path_value(options.project_dir, project.outputPath).string();
    }
    if (options.engine) {
        project.generatorType = *options.engine;
    }
    // Stays empty when neither the option nor PROJECT/manifest.json supplies a file, which leaves
    // the search in the input folder to the converter. With the error_code overload, a path that
    // can't be examined counts as no file and does not throw.
    std::optional<fs::path> manifest = options.manifest;
    std::error_code ec;
    if (!manifest && fs::is_regular_file(options.project_dir / "manifest.json", ec)) {
        manifest = options.project_dir / "manifest.json";
    }
    if (!options.quiet) {
        Logger logger;
        return ThemeConverter(&logger).convert(project, manifest) ? 0 : 1;
    }
    // Quiet: no progress lines, but a failure still says why, on stderr.
    RecordingLogger recorder;
    if (ThemeConverter(&recorder).convert(project, manifest)) {
        return 0;
    }
    // Trimming comes first, since a final newline would otherwise make the last line empty. For a
    // single line find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is taken.
    std::string_view lines = text::trim_view(recorder.text());
    std::string_view last = lines.substr(lines.find_last_of('\n') + 1);
    // The tag "[INFO] " is 7 characters long. A log ending in "[INFO] No pages" therefore prints
    // "No pages", while a line with another tag is printed whole.
    std::cerr << last.substr(last.starts_with("[INFO] ") ? 7 : 0) << '\n';
    return 1;
}

// Constructed before main() runs, which is what makes the command known. Order 20 lists it after
// html (10) and before lint (25).
const CommandRegistration registration{{
    "convert",
    "convert PROJECT [--manifest FILE] [--engine KEY] [--output DIR] [--quiet]",
    "Convert the project folder PROJECT (holding project.json), or a .moxalproj\n"
    "package, into a theme.",
    run_convert,
    20,
}};

}  // namespace

}  // namespace moxal::cli
