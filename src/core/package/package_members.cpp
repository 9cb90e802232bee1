/*
 * Collects what goes into a package: the regular files of the project folder in a fixed order, and
 * a version of project.json whose paths inside the folder are made relative. Ordering compares
 * paths component by component, so the result does not depend on the order in which the directory
 * is read. The file on disk is not changed; the adjusted JSON is returned to the caller.
 */
#include "core/package/package_members.h"

#include <algorithm>

#include "core/project/project.h"
#include "core/util/error.h"
#include "core/util/fs_utils.h"
#include "core/util/text.h"

namespace moxal::package {

namespace fs = std::filesystem;

namespace {

// Split keys put a/b before a.txt, because a sorts before a.txt; as plain strings the dot would
// sort before the slash. On Windows case is ignored.
std::vector<std::string> order_key(const std::string& name) {
    std::vector<std::string> parts = text::split(name, '/');
#ifdef _WIN32
    for (auto& part : parts) {
        part = text::to_lower(part);
    }
#endif
    return parts;
}

// Only ~ alone or followed by a separator is expanded; ~name stays as it is.
fs::path expand_home(const std::string& value) {
    if (value == "~") {
        return home_folder();
    }
    if (value.starts_with("~/") ||
        (fs::path::preferred_separator == '\\' && value.starts_with("~\\"))) {
        return home_folder() / fs::path(value.substr(2));
    }
    return fs::path(value);
}

// The relative form of `value` when it is an absolute path inside the
// project folder, else nothing.
std::optional<std::string> relative_inside(const std::string& value, const fs::path& root) {
    fs::path path = expand_home(value);
    if (!path.is_absolute()) {
        return std::nullopt;
    }
    std::error_code ec;
    // Resolves symbolic links as far as the path exists, so a missing output file still works.
    // root must be resolved the same way for the comparison to hold.
    fs::path resolved = fs::weakly_canonical(path, ec);
    if (ec) {
        return std::nullopt;
    }
    fs::path relative = resolved.lexically_relative(root);
    // With root /work/demo, /work/demo/in.txt gives in.txt, while /work/other gives ../other and
    // is rejected. The result is empty when no relative form exists, as between two Windows
    // drives.
    if (relative.empty() || *relative.begin() == "..") {
        return std::nullopt;
    }
    return generic_utf8(relative);
}

}  // namespace

std::string generic_utf8(const fs::path& path) {
    std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}

std::vector<SourceFile> list_project_files(const fs::path& project_dir) {
    std::vector<SourceFile> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(project_dir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Kept apart from ec, so an entry whose type cannot be read is skipped without ending the
        // walk.
        std::error_code type_ec;
        if (it->is_regular_file(type_ec)) {
            files.push_back({it->path(), generic_utf8(it->path().lexically_relative(project_dir))});
        }
    }
    // An error while walking ends the loop early, so it is raised here instead of returning a
    // partial list.
    if (ec) {
        throw FileError("Cannot read folder " + project_dir.string() + ": " + ec.message());
    }
    std::vector<std::pair<std::vector<std::string>, std::size_t>> keys;
    keys.reserve(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        keys.emplace_back(order_key(files[i].name), i);
    }
    // The index breaks ties between names that differ only in case on Windows.
    std::sort(keys.begin(), keys.end());
    std::vector<SourceFile> sorted;
    sorted.reserve(files.size());
    for (const auto& key : keys) {
        sorted.push_back(std::move(files[key.second]));
    }
    return sorted;
}

Json _normalized_project_json(const fs::path& project_json, const fs::path& project_dir) {
    Json data;
    try {
        data = parse_json(fs_utils::read_utf8_file(project_json));
    } catch (const Error&) {
        return Json::object();
    }
    if (!json_truthy(data)) {
        return Json::object();
    }
    // A non-empty value of another type, such as [1], is kept as it is.
    if (!data.is_object()) {
        return data;
    }
    std::error_code ec;
    fs::path root = fs::weakly_canonical(fs::absolute(project_dir), ec);
    for (const char* key : {"inputPath", "outputPath"}) {
        auto it = data.find(key);
        // If the project folder could not be resolved, both paths stay as stored.
        if (ec || it == data.end() || !it->is_string()) {
            continue;
        }
        const std::string& value = it->get_ref<const std::string&>();
        if (text::trim_view(value).empty()) {
            continue;
        }
        // A path that is already relative or lies outside the folder gives nothing and is left
        // alone.
        if (auto relative = relative_inside(value, root)) {
            *it = *relative;
        }
    }
    return data;
}

}  // namespace moxal::package
