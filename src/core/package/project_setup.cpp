/*
 * Sets up new projects and recognises existing ones. A blank project is a folder with input and
 * output subfolders plus default project.json and manifest.json; the package variant builds that
 * folder in a temporary place and then packs it to the target. Recognition goes by the suffix
 * first and then by what is on disk.
 */
#include "core/package/project_setup.h"

#include "core/engine_keys.h"
#include "core/package/moxalproj_package.h"
#include "core/project/project_defaults.h"
#include "core/util/fs_utils.h"
#include "core/util/json_io.h"
#include "core/util/text.h"

namespace moxal {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kProjectSuffix = ".moxalproj";

// A folder that already exists is not an error, so setup can be repeated on the same project.
void create_folder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        throw FileError("Cannot create folder " + folder.string() + ": " + ec.message());
    }
}

// Without a trailing separator, so that "a.moxalproj/" has the final suffix
// of its last component.
fs::path without_trailing_separator(const fs::path& path) {
    // An empty path has no parent and a bare root is its own parent, so both come back unchanged.
    return path.has_filename() || !path.has_parent_path() ? path : path.parent_path();
}

}  // namespace

std::string _manifest_engine_for_generator(std::string_view generator) {
    std::string key = text::to_lower(text::trim_view(generator));
    if (key.empty()) {
        return std::string(kDefaultEngineKey);
    }
    // For example, " Hugo " is looked up as "hugo" and gives that engine's manifest id; a key that
    // is not found falls through and is returned in its cleaned form.
    if (const EngineInfo* info = find_engine(key)) {
        return std::string(info->manifest_engine_id);
    }
    return key;
}

void _create_blank_project(const fs::path& project_dir, std::string_view project_name,
                           const std::optional<std::string>& default_engine) {
    // Also creates project_dir itself when it is missing, which the file writes below rely on.
    create_folder(project_dir / "input");
    create_folder(project_dir / "output");
    std::string name = text::trim(project_name);
    if (name.empty()) {
        name = without_trailing_separator(project_dir).stem().string();
    }
    std::error_code ec;
    if (!fs::exists(project_dir / "project.json", ec)) {
        write_json_file(project_dir / "project.json",
                        build_default_project_data(name, default_engine));
    }
    if (!fs::exists(project_dir / "manifest.json", ec)) {
        std::string key = default_engine ? normalize_engine_key(std::string_view(*default_engine))
                                         : normalize_engine_key(std::nullopt);
        Json manifest = Json::object();
        manifest["engine"] = _manifest_engine_for_generator(key);
        write_json_file(project_dir / "manifest.json", manifest);
    }
}

bool _create_new_project_package(const fs::path& target,
                                 const std::optional<std::string>& default_engine,
                                 const Notify& notify, std::string_view project_name) {
    try {
        std::string name(text::trim_view(project_name));
        if (name.empty()) {
            // The name is settled here because _create_blank_project would otherwise take it from
            // the temporary folder. A target "My Site.moxalproj" gives "My Site".
            name = target.stem().string();
        }
        fs_utils::TempDir temp("moxal_new_");
        _create_blank_project(temp.path(), name.empty() ? "Untitled" : name, default_engine);
        package::write_moxalproj_package(temp.path(), target);
        return true;
    } catch (const std::exception& e) {
        // Calling an empty std::function would throw out of this handler, and the default argument
        // is an empty one.
        if (notify) {
            notify(std::string("Could not create project package: ") + e.what());
        }
        return false;
    }
}

std::optional<fs::path> _resolve_project_path(const fs::path& path) {
    fs::path named = without_trailing_separator(path);
    // The comparison is case-sensitive, and a bare ".moxalproj" is refused because a leading dot
    // does not start an extension.
    if (named.extension() != kProjectSuffix) {
        return std::nullopt;
    }
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        return path;
    }
    // A folder is accepted by its name alone, whereas a file must also pass the package test.
    if (fs::is_regular_file(path, ec) && package::is_moxalproj_package(path)) {
        return path;
    }
    return std::nullopt;
}

}  // namespace moxal
