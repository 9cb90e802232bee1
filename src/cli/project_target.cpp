/*
 * Turns the command line's project argument into the resolved paths and settings that the calling
 * command works from. ProjectAccess has to come first, because the project folder is taken from it
 * and the input folder is resolved through it. The engine key and the manifest path are worked out
 * afterwards, with the caller's options taking precedence.
 */
#include "cli/project_target.h"

#include "core/engine_keys.h"
#include "core/util/error.h"
#include "core/util/text.h"

namespace moxal::cli {

namespace fs = std::filesystem;

ProjectTarget open_project_target(const fs::path& argument, const std::optional<fs::path>& manifest,
                                  const std::optional<std::string>& engine) {
    ProjectTarget target;
    target.access = std::make_unique<ProjectAccess>(argument);
    target.dir = target.access->dir();
    std::optional<Project> project = Project::load(target.dir / "project.json");
    if (!project) {
        throw Error("project.json not found in " + argument.string());
    }
    target.project = *project;
    target.input_dir = target.access->resolve(project->inputPath);
    target.project.inputPath = target.input_dir.string();
    target.project.outputPath =
        resolve_project_path_value(target.dir, project->outputPath).string();
    if (engine) {
        // Replaced before the key below is derived, so both generatorType and target.engine follow
        // the option.
        target.project.generatorType = *engine;
    }
    target.engine = text::to_lower(engine_base(target.project.generatorType));
    if (manifest) {
        target.manifest = fs::absolute(*manifest);
    } else {
        // With an error_code a failed check does not throw; it counts as no file and selects the
        // input folder.
        std::error_code ec;
        target.manifest = fs::is_regular_file(target.dir / "manifest.json", ec)
                              ? target.dir / "manifest.json"
                              : target.input_dir / "manifest.json";
    }
    return target;
}

}  // namespace moxal::cli
