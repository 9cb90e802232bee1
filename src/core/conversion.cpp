#include "core/conversion.h"

#include <vector>

#include "core/log/logger.h"
#include "core/templates_root.h"
#include "core/util/error.h"
#include "core/util/json_io.h"
#include "core/util/text.h"

namespace moxal {

namespace fs = std::filesystem;

namespace {

// True when the manifest can be read, is an object and names an engine.
bool manifest_names_engine(const fs::path& path) {
    Json data;
    try {
        data = read_json_file(path);
    } catch (const Error&) {
        return false;
    }
    if (!data.is_object()) {
        return false;
    }
    auto engine = data.find("engine");
    if (engine == data.end() || !json_truthy(*engine)) {
        return false;
    }
    return !engine->is_string() || !text::trim_view(engine->get_ref<const std::string&>()).empty();
}

}  // namespace

std::span<const EngineEntry> engine_registry() {
    static const std::vector<EngineEntry> entries = [] {
        std::vector<EngineEntry> list;
        for (const EngineInfo& info : engine_table()) {
            list.push_back({info.key, info.run});
        }
        return list;
    }();
    return entries;
}

std::string theme_folder_slug(std::string_view project_name) {
    std::string name = text::to_lower(text::trim(project_name));
    std::string slug;
    for (char c : name) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            slug += c;
        } else if (!slug.empty() && slug.back() != '-') {
            slug += '-';
        }
    }
    while (!slug.empty() && slug.back() == '-') {
        slug.pop_back();
    }
    return slug.empty() ? "moxal-theme" : slug;
}

ThemeConverter::ThemeConverter(Logger* logger, std::span<const EngineEntry> engines)
    : logger_(logger), engines_(engines) {}

void ThemeConverter::log(std::string_view message) const {
    if (logger_ != nullptr) {
        logger_->logInfo(message);
    }
}

const EngineEntry* ThemeConverter::find_engine_entry(std::string_view key) const {
    for (const EngineEntry& entry : engines_) {
        if (entry.key == key) {
            return &entry;
        }
    }
    return nullptr;
}

bool ThemeConverter::convert(const Project& project, const std::optional<fs::path>& manifest_path) {
    log("Converting project '" + project.name + "'.");
    std::string generator = text::to_lower(project.generatorType);
    generator = generator.substr(0, generator.find('.'));
    const EngineEntry* engine = find_engine_entry(generator);
    if (engine == nullptr) {
        log("Unsupported generator type: '" + project.generatorType + "'");
        return false;
    }
    EngineRunArgs args;
    args.templates_root = engine_templates_root(engine->key);
    args.input_path = fs::path(project.inputPath);
    args.output_theme_path = fs::path(project.outputPath) / theme_folder_slug(project.name);
    args.project_name = project.name;
    args.logger = logger_;

    std::error_code ec;
    fs::path default_manifest = args.input_path / "manifest.json";
    if (manifest_path) {
        args.manifest_path = *manifest_path;
    } else if (fs::is_regular_file(default_manifest, ec)) {
        args.manifest_path = default_manifest;
    } else {
        log("manifest.json not found under inputPath.");
        return false;
    }
    if (!manifest_names_engine(args.manifest_path)) {
        log("manifest.json is missing required field: engine");
        return false;
    }
    try {
        engine->run(args);
    } catch (const std::exception& e) {
        log(std::string("Conversion failed: ") + e.what());
        return false;
    } catch (...) {
        log("Conversion failed: unknown error");
        return false;
    }
    return true;
}

}  // namespace moxal
