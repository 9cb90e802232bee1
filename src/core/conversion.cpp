/*
 * Carries one conversion request from its checks to the finished theme. convert picks the engine,
 * settles the manifest path and checks the manifest and the target folder before the engine writes
 * into a ThemeBuild, which is committed once the engine has returned without a cancellation. A
 * stage that fails logs a line and returns false, so later stages can rely on the earlier ones.
 * When a control listens for log lines, a wrapping logger passes them to it as well as to the
 * caller's logger.
 */
#include "core/conversion.h"

#include <vector>

#include "core/conversion_control.h"
#include "core/log/logger.h"
#include "core/templates_root.h"
#include "core/theme_output.h"
#include "core/util/error.h"
#include "core/util/json_io.h"
#include "core/util/json_syntax_error.h"
#include "core/util/text.h"

namespace moxal {

namespace fs = std::filesystem;

namespace {

// Why the manifest cannot drive a conversion, or nothing when it can: it must
// be JSON (a syntax error is reported with its place), an object, and name an
// engine.
std::optional<std::string> manifest_problem(const fs::path& path) {
    const std::string missing_engine = "manifest.json is missing required field: engine";
    Json data;
    try {
        data = read_json_file(path);
    } catch (const JsonSyntaxError& e) {
        return std::string(e.what());
    } catch (const Error&) {
        // Other read errors get the same message as a manifest that is no object or names no
        // engine.
        return missing_engine;
    }
    if (!data.is_object()) {
        return missing_engine;
    }
    auto engine = data.find("engine");
    if (engine == data.end() || !json_truthy(*engine)) {
        return missing_engine;
    }
    // Blanks alone name no engine, so " " is refused; a truthy value that is not a string is let
    // through here.
    if (engine->is_string() && text::trim_view(engine->get_ref<const std::string&>()).empty()) {
        return missing_engine;
    }
    return std::nullopt;
}

// Hands every line to the caller's logger and to the control's listener.
class ControlledLogger : public Logger {
  public:
    ControlledLogger(Logger* inner, ConversionControl& control)
        : inner_(inner), control_(control) {}

  protected:
    void write_line(std::string_view prefix, std::string_view message) override {
        if (inner_ != nullptr) {
            // The prefix picks the inner logger's method, so a line keeps its level. The
            // comparison includes the trailing space, and an unknown prefix counts as info.
            if (prefix == "[ERROR] ") {
                inner_->logError(message);
            } else if (prefix == "[DEBUG] ") {
                inner_->logDebug(message);
            } else {
                inner_->logInfo(message);
            }
        }
        if (control_.on_log_line) {
            control_.on_log_line(std::string(prefix) + std::string(message));
        }
    }

  private:
    Logger* inner_;
    ConversionControl& control_;
};

}  // namespace

std::span<const EngineEntry> engine_registry() {
    // Built on the first call and kept for the life of the program, so the returned span stays
    // valid.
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
            // A "-" is added only after a letter or digit, which merges runs and drops leading
            // ones: " My  Blog! " grows to "my-blog-", and the loop below cuts that to "my-blog".
            // Bytes of non-ASCII letters count as separators, so "Café Bar" gives "caf-bar".
            slug += '-';
        }
    }
    while (!slug.empty() && slug.back() == '-') {
        slug.pop_back();
    }
    return slug.empty() ? "moxal-theme" : slug;
}

// Keeps the pointer and the span without copying what they refer to, so the logger and the engine
// list must outlive the converter.
ThemeConverter::ThemeConverter(Logger* logger, std::span<const EngineEntry> engines)
    : logger_(logger), engines_(engines) {}

const EngineEntry* ThemeConverter::find_engine_entry(std::string_view key) const {
    for (const EngineEntry& entry : engines_) {
        if (entry.key == key) {
            return &entry;
        }
    }
    return nullptr;
}

bool ThemeConverter::convert(const Project& project, const std::optional<fs::path>& manifest_path,
                             ConversionControl* control) {
    // Declared at function level because `logger` may point into it until convert returns.
    std::optional<ControlledLogger> controlled;
    Logger* logger = logger_;
    if (control != nullptr && control->on_log_line) {
        // The wrapper is used even when the caller gave no logger, so the listener still gets its
        // lines.
        logger = &controlled.emplace(logger_, *control);
    }
    auto log = [logger](std::string_view message) {
        if (logger != nullptr) {
            logger->logInfo(message);
        }
    };

    log("Converting project '" + project.name + "'.");
    // The engine is looked up by the lower-cased part before the first ".": "Astro.Blog" looks for
    // "astro". Aliases are not resolved here.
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
    const fs::path theme_dir = fs::path(project.outputPath) / theme_folder_slug(project.name);
    args.project_name = project.name;
    args.logger = logger;
    args.control = control;

    // With an error code, a failed file test counts as no manifest instead of throwing.
    std::error_code ec;
    fs::path default_manifest = args.input_path / "manifest.json";
    if (manifest_path) {
        // A given path wins over the default and is not tested for existence here;
        // manifest_problem is the first to read it.
        args.manifest_path = *manifest_path;
    } else if (fs::is_regular_file(default_manifest, ec)) {
        args.manifest_path = default_manifest;
    } else {
        log("manifest.json not found under inputPath.");
        return false;
    }
    if (std::optional<std::string> problem = manifest_problem(args.manifest_path)) {
        log(*problem);
        return false;
    }
    // A folder that would be replaced but is not Moxal's is refused before
    // anything is written.
    try {
        check_theme_folder_replaceable(theme_dir, args.input_path, args.manifest_path,
                                       args.templates_root);
    } catch (const Error& e) {
        log(e.what());
        return false;
    }
    try {
        // Thrown rather than returned, so that an early and a late cancellation share the handler
        // below.
        if (control != nullptr && control->cancelled()) {
            throw ConversionCancelled();
        }
        ThemeBuild build(theme_dir);
        // The engine has to write to the build's path; theme_dir itself is left to commit.
        args.output_theme_path = build.path();
        engine->run(args);
        if (control != nullptr && control->cancelled()) {
            throw ConversionCancelled();  // cancelled during the last step
        }
        // The last check lies above, so a cancel that arrives from here on no longer stops the
        // conversion.
        build.commit(args.input_path, args.manifest_path, args.templates_root);
    } catch (const ConversionCancelled&) {
        // Caught ahead of std::exception, so that a cancellation is not logged as a failure.
        log("Conversion cancelled.");
        return false;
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
