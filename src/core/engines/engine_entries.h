// One entry function per engine: builds the engine's adapter and exporter and
// runs the pipeline. Failures propagate as moxal::Error.
#pragma once

#include <filesystem>
#include <string>

namespace moxal {

class ConversionControl;
class Logger;

struct EngineRunArgs {
    std::filesystem::path templates_root;     // the engine's templates folder
    std::filesystem::path input_path;         // the project's input folder
    std::filesystem::path output_theme_path;  // the theme folder to create
    std::filesystem::path manifest_path;
    std::string project_name;
    Logger* logger = nullptr;
    // Progress and cancellation; none for callers that need neither.
    ConversionControl* control = nullptr;
};

void convert_hugo_project(const EngineRunArgs& args);
void convert_jekyll_project(const EngineRunArgs& args);
void convert_eleventy_project(const EngineRunArgs& args);
void convert_astro_project(const EngineRunArgs& args);
void convert_pelican_project(const EngineRunArgs& args);
void convert_publii_project(const EngineRunArgs& args);
void convert_wordpress_project(const EngineRunArgs& args);

}  // namespace moxal
