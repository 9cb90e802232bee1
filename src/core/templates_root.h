// Where the application's data files are: the engines' templates folders
// (`<data>/templates/<engine>`, each holding `theme_skeleton/`).
#pragma once

#include <filesystem>
#include <string_view>

namespace moxal {

// The data folder, first found of: $MOXAL_DATA_DIR (taken as it is), then
// `<executable dir>/../share/moxal` (install and build tree), then the source
// tree's `data/`, when they hold `templates/`. Without any, the source tree's.
std::filesystem::path data_dir();

// `<data>/templates/<engine>`. The candidate data folders are tried in the
// order above for one whose engine folder holds `theme_skeleton/`; without
// one, the folder under data_dir() is returned (the exporter then reports the
// missing skeleton).
std::filesystem::path engine_templates_root(std::string_view engine_key);

// The running program's file, or an empty path when the platform does not say.
std::filesystem::path executable_path();

}  // namespace moxal
