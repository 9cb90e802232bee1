// What an engine's entry function is given. The entry functions themselves
// are declared with the engine table.
#pragma once

#include <filesystem>
#include <string>

#include "core/engines/engine_table.h"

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

}  // namespace moxal
