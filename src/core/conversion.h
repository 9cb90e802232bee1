// The conversion entry: checks a request, picks the engine, computes the theme
// folder and runs the engine's entry function. Failures become a false answer
// and one log line; nothing else escapes.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/engines/engine_entries.h"
#include "core/project/project.h"

namespace moxal {

class ConversionControl;
class Logger;

// The key and entry function the converter dispatches on.
struct EngineEntry {
    std::string_view key;
    EngineEntryFn run;
};

// Every engine of the engine table with its entry function.
std::span<const EngineEntry> engine_registry();

// The theme folder's name: the project name trimmed and lower-cased, runs of
// characters other than a-z and 0-9 as one "-", "-" trimmed at both ends;
// "moxal-theme" when nothing is left.
std::string theme_folder_slug(std::string_view project_name);

class ThemeConverter {
  public:
    explicit ThemeConverter(Logger* logger = nullptr,
                            std::span<const EngineEntry> engines = engine_registry());

    // True when the engine's conversion ran to its end. The theme is built
    // beside the theme folder and replaces it only then; a conversion that
    // fails or is cancelled through `control` leaves the previous theme as it
    // was. A theme folder that Moxal did not write is never replaced.
    bool convert(const Project& project,
                 const std::optional<std::filesystem::path>& manifest_path = std::nullopt,
                 ConversionControl* control = nullptr);

  private:
    const EngineEntry* find_engine_entry(std::string_view key) const;

    Logger* logger_;
    std::span<const EngineEntry> engines_;
};

}  // namespace moxal
