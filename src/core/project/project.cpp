/*
 * Converts the project record to and from JSON and turns its stored path strings into folders.
 * Loading runs from the file through parsing to a check of each required key, and the paths stay
 * plain text at that stage. Resolving is a separate step that takes a base folder and one such
 * string. The two packaged variants place relative values themselves and hand home and absolute
 * values to the general resolver.
 */
#include "core/project/project.h"

#include <cstdlib>

#include "core/util/error.h"
#include "core/util/text.h"

namespace moxal {

namespace fs = std::filesystem;

Json Project::to_json() const {
    Json data = Json::object();
    data["name"] = name;
    data["inputPath"] = inputPath;
    data["outputPath"] = outputPath;
    data["generatorType"] = generatorType;
    return data;
}

void Project::save(const fs::path& path) const {
    write_json_file(path, to_json());
}

namespace {

std::string required_string(const Json& data, const char* key) {
    auto it = data.find(key);
    if (it == data.end()) {
        throw Error(std::string("project.json is missing required key: ") + key);
    }
    if (!it->is_string()) {
        throw Error(std::string("project.json key must be a string: ") + key);
    }
    return it->get<std::string>();
}

// Changes separators only: on Windows "a/b" becomes "a\b", elsewhere the text stays as it is. A
// relative value stays relative.
std::string platform_path_form(const std::string& value) {
    return fs::path(value).make_preferred().string();
}

}  // namespace

Project Project::from_json(const Json& data) {
    if (!data.is_object()) {
        throw Error("project.json must hold a JSON object");
    }
    Project project;
    project.name = required_string(data, "name");
    project.inputPath = platform_path_form(required_string(data, "inputPath"));
    project.outputPath = platform_path_form(required_string(data, "outputPath"));
    project.generatorType = required_string(data, "generatorType");
    return project;
}

std::optional<Project> Project::load(const fs::path& path) {
    std::error_code ec;
    // With the error code, a query that fails counts as a missing file instead of throwing a
    // filesystem exception.
    if (!fs::exists(path, ec)) {
        return std::nullopt;
    }
    return from_json(read_json_file(path));
}

fs::path home_folder() {
#ifdef _WIN32
    const char* home = std::getenv("USERPROFILE");
#else
    const char* home = std::getenv("HOME");
#endif
    return home != nullptr ? fs::path(home) : fs::current_path();
}

fs::path resolve_project_path_value(const fs::path& project_dir, std::string_view value) {
    // "proj/" and "proj" name the same folder; its parent is what matters below.
    fs::path dir = fs::absolute(project_dir).lexically_normal();
    if (!dir.has_filename()) {
        dir = dir.parent_path();
    }
    if (text::trim_view(value).empty()) {
        return dir;
    }
    fs::path candidate(value);
    if (value == "~") {
        candidate = home_folder();
    } else if (value.starts_with("~/") || value.starts_with("~\\")) {
        // Both characters are dropped because a remainder starting with a slash would replace the
        // home folder when joined instead of extending it.
        candidate = home_folder() / fs::path(value.substr(2));
    }
    if (candidate.is_absolute()) {
        return candidate.lexically_normal();
    }
    std::error_code ec;
    fs::path inside = dir / candidate;
    if (fs::exists(inside, ec)) {
        return inside.lexically_normal();
    }
    // For the folder /w/shop and the value "input", the result is /w/shop/input if that exists,
    // otherwise /w/input.
    return (dir.parent_path() / candidate).lexically_normal();
}

namespace {

bool is_relative_value(std::string_view value) {
    std::string_view v = text::trim_view(value);
    return !v.empty() && v != "~" && !v.starts_with("~/") && !v.starts_with("~\\") &&
           !fs::path(v).is_absolute();
}

}  // namespace

fs::path resolve_packaged_input_value(const fs::path& working_dir, std::string_view value) {
    if (is_relative_value(value)) {
        return (fs::absolute(working_dir) / fs::path(value)).lexically_normal();
    }
    return resolve_project_path_value(working_dir, value);
}

fs::path resolve_packaged_output_value(const fs::path& package_file, std::string_view value) {
    // The package /home/u/shop.moxalproj with the value "output" gives /home/u/output.
    fs::path folder = fs::absolute(package_file).parent_path();
    if (is_relative_value(value)) {
        return (folder / fs::path(value)).lexically_normal();
    }
    if (text::trim_view(value).empty()) {
        return folder;
    }
    return resolve_project_path_value(folder, value);
}

}  // namespace moxal
