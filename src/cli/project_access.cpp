/*
 * Gives commands one working folder whether PROJECT is a folder or a package. The constructor
 * settles dir_, and the readers and path helpers work from it. For a package dir_ is a temporary
 * copy, so changes reach the package only through save().
 */
#include "cli/project_access.h"

#include "core/package/moxalproj_package.h"
#include "core/project/manifest.h"
#include "core/project/project.h"
#include "core/util/error.h"
#include "core/util/text.h"

namespace moxal::cli {

namespace fs = std::filesystem;

bool is_package_argument(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec) && package::is_moxalproj_package(path);
}

ProjectAccess::ProjectAccess(const fs::path& argument) {
    std::error_code ec;
    if (fs::is_directory(argument, ec)) {
        dir_ = fs::absolute(argument);
        return;
    }
    if (!is_package_argument(argument)) {
        throw Error("Not a project folder or package: " + argument.string());
    }
    package_ = fs::absolute(argument);
    // temp_ also marks the object as a package. If unpacking throws, the members already built are
    // destroyed, and the temporary folder with them.
    temp_ = std::make_unique<fs_utils::TempDir>("moxal-cli-project-");
    dir_ = temp_->path();
    package::unpack_moxalproj_package(package_, dir_);
}

Json ProjectAccess::project_record() const {
    return read_json_object_or_empty(dir_ / "project.json");
}

Json ProjectAccess::manifest() const {
    std::error_code ec;
    if (!fs::exists(manifest_path(), ec)) {
        return Json::object();
    }
    Json data;
    try {
        data = read_json_file(manifest_path());
    } catch (const Error& e) {
        // Rethrown with the file's name in front, so the user sees which file is at fault.
        throw Error(std::string("manifest.json cannot be read: ") + e.what());
    }
    if (!data.is_object()) {
        throw Error("manifest.json does not hold a JSON object");
    }
    return data;
}

fs::path ProjectAccess::resolve(const std::string& value) const {
    return is_package() ? resolve_packaged_input_value(dir_, value)
                        : resolve_project_path_value(dir_, value);
}

fs::path ProjectAccess::source_root(const Json& manifest) const {
    // Reads project.json again on each call, so a changed inputPath is picked up.
    fs::path input = resolve(json_string(project_record(), "inputPath"));
    // The qualifier is needed: plain source_root would find this member function instead.
    return moxal::source_root(input, json_string(manifest, "inputRoot"));
}

void ProjectAccess::save() const {
    if (is_package()) {
        package::write_moxalproj_package(dir_, package_);
    }
}

fs::path output_beside_package(const fs::path& package_file, const std::string& output_value) {
    return resolve_packaged_output_value(package_file, output_value);
}

}  // namespace moxal::cli
