// Opening and loading a project: resolving a path to a folder (unpacking a
// package into a working folder), reading project.json and manifest.json,
// and working out the source root.
#include "core/session/project_session.h"

#include "core/package/moxalproj_package.h"
#include "core/package/project_setup.h"
#include "core/util/fs_utils.h"
#include "core/util/text.h"

namespace moxal::session {

namespace {

// Without a trailing separator, so that stem() and filename() see the name.
fs::path without_trailing_separator(const fs::path& path) {
    // "/a/b/" has an empty filename and the parent "/a/b", which is the form wanted here.
    return path.has_filename() || !path.has_parent_path() ? path : path.parent_path();
}

void remove_quietly(const fs::path& folder) {
    try {
        fs_utils::remove_tree(folder);
    } catch (const std::exception&) {
        // A temporary folder that cannot be removed is left to the system.
    }
}

}  // namespace

ProjectSession::ProjectSession() {
    // The lambda holds the session's address, which stays right because a session can be neither
    // copied nor moved. The package is written before the outside callback runs, so after a
    // successful write that callback already finds the unsaved edits cleared.
    model_.set_saved_callback([this] {
        autosave_package_if_bound();
        if (on_manifest_saved_) {
            on_manifest_saved_();
        }
    });
}

ProjectSession::~ProjectSession() {
    remove_working_folder();
}

std::optional<ProjectSource> ProjectSession::resolve_source(const fs::path& path) {
    return resolve_source_checked(path).source;
}

ResolvedSource ProjectSession::resolve_source_checked(const fs::path& path) {
    ResolvedSource resolved;
    std::error_code ec;
    if (path.empty() || !fs::exists(path, ec) || !_resolve_project_path(path)) {
        // `damaged` stays false here: the path is simply not a project, as opposed to a package
        // that failed to unpack.
        return resolved;
    }
    if (fs::is_directory(path, ec)) {
        resolved.source =
            ProjectSource{without_trailing_separator(path), std::nullopt, std::nullopt};
        return resolved;
    }
    // Declared outside the try so that the handler can tell how far it got: an empty path means no
    // folder was made and there is nothing to remove.
    fs::path working;
    try {
        working = fs_utils::make_temp_dir(fs::temp_directory_path(), "moxalproj_");
        package::unpack_moxalproj_package(path, working);
    } catch (const std::exception& error) {
        if (!working.empty()) {
            remove_quietly(working);
        }
        resolved.damaged = true;
        resolved.error = error.what();
        return resolved;
    }
    resolved.source = ProjectSource{working, path, working};
    return resolved;
}

LoadStatus ProjectSession::open(const fs::path& path) {
    std::optional<ProjectSource> source = resolve_source(path);
    return source ? load(*source) : LoadStatus::NotAProject;
}

LoadStatus ProjectSession::reload() {
    if (!project_dir_) {
        return LoadStatus::NotAProject;
    }
    // Without a working_dir the folder does not count as freshly unpacked, so a refused load
    // leaves it on disk. After a successful load working_dir_ keeps its value.
    return load(ProjectSource{*project_dir_, package_path_, std::nullopt});
}

// Both checks of project.json come before the first change to a member, so a refused source leaves
// the open project whole.
LoadStatus ProjectSession::load(const ProjectSource& source) {
    const fs::path& folder = source.project_dir;
    std::error_code ec;
    if (!fs::is_regular_file(folder / "project.json", ec)) {
        // The previous project stays open with its files.
        if (source.working_dir) {
            remove_quietly(*source.working_dir);
        }
        return LoadStatus::ProjectJsonMissing;
    }
    Json record;
    try {
        record = read_json_file(folder / "project.json");
    } catch (const std::exception&) {
        record = nullptr;
    }
    if (!record.is_object() && !record.is_null()) {
        record = nullptr;
    }
    // A null record means that parsing failed or that the file holds something other than an
    // object. A file of zero bytes is let through and becomes an empty record. If the size cannot
    // be read, file_size returns its largest value, so the file counts as damaged.
    if (record.is_null() && fs::file_size(folder / "project.json", ec) > 0) {
        // Loading it as an empty record would overwrite it at the next save.
        if (source.working_dir) {
            remove_quietly(*source.working_dir);
        }
        return LoadStatus::ProjectJsonDamaged;
    }
    // When a package's working copy is loaded again, source and current folder are the same, and
    // removing it here would delete the files about to be read.
    const bool same_working = working_dir_ && *working_dir_ == folder;
    if (working_dir_ && !same_working) {
        remove_working_folder();
    }
    if (source.working_dir) {
        working_dir_ = source.working_dir;
    }
    project_dir_ = folder;
    const bool same_project = project_dir_ == folder && package_path_ == source.package_path;
    project_data_ = record.is_object() ? std::move(record) : Json::object();
    package_path_ = source.package_path;
    selected_.reset();
    if (!same_project) {
        unsaved_edits_ = false;
    }
    // Has to follow the assignments above, because input_path() works from them, and to precede
    // load_manifest, which looks for the template folder on disk.
    create_packaged_input_folder();
    load_manifest(folder, input_path());
    return LoadStatus::Loaded;
}

void ProjectSession::load_manifest(const fs::path& folder, const fs::path& input) {
    const fs::path manifest_path = folder / "manifest.json";
    Json manifest = read_json_object_or_empty(manifest_path);
    fs::path root = input;
    std::error_code ec;
    const std::string input_root = text::trim(json_string(manifest, "inputRoot"));
    // "inputRoot" moves the root only when the joined folder exists. With the input /p/input and
    // the value "theme", the root becomes /p/input/theme if that is a directory and stays /p/input
    // otherwise.
    if (fs::is_directory(input, ec) && !input_root.empty()) {
        fs::path joined = fs::weakly_canonical(input / input_root, ec);
        if (!ec && fs::is_directory(joined, ec)) {
            root = joined;
        }
    }
    model_.load_manifest(manifest_path, std::move(manifest));
    model_.set_input_root(root);
}

void ProjectSession::create_packaged_input_folder() {
    if (!is_working_copy()) {
        return;
    }
    const fs::path input = input_path();
    std::error_code ec;
    // A template folder outside the working folder gives a path that begins with "..", and one
    // with a different root gives an empty path. Neither is created.
    const fs::path relative = input.lexically_relative(*project_dir_);
    if (relative.empty() || *relative.begin() == ".." || fs::exists(input, ec)) {
        return;
    }
    // A failure is not reported from here; source_folder_missing() checks the disk by itself.
    fs::create_directories(input, ec);
}

bool ProjectSession::source_folder_missing() const {
    if (!project_dir_) {
        return false;
    }
    std::error_code ec;
    const auto& root = model_.input_root();
    return !root || !fs::is_directory(*root, ec);
}

bool ProjectSession::contains_item(const fs::path& item) const {
    const auto& root = model_.input_root();
    if (!project_dir_ || !root || source_folder_missing() || item.empty()) {
        return false;
    }
    const fs::path base = fs::absolute(*root).lexically_normal();
    // With the root /p/input, the item /p/input/a.html gives "a.html" and the root itself gives
    // ".". /p/input2 gives "../input2", so a shared text prefix is not enough to count as inside.
    const fs::path relative = fs::absolute(item).lexically_normal().lexically_relative(base);
    return !relative.empty() && *relative.begin() != "..";
}

fs::path ProjectSession::project_json_path() const {
    return project_dir_ ? *project_dir_ / "project.json" : fs::path();
}

std::string ProjectSession::project_name() const {
    std::string name = text::trim(json_string(project_data_, "name"));
    if (name.empty() && project_dir_) {
        // stem() of a path that ends in a separator is empty, so the separator goes first; the
        // folder "shop.moxalproj" then gives "shop".
        const fs::path folder = without_trailing_separator(*project_dir_);
        name = text::trim(folder.stem().string());
        if (name.empty()) {
            name = text::trim(folder.filename().string());
        }
    }
    return name;
}

std::string ProjectSession::raw_path_value(std::string_view key) const {
    std::string value = text::trim(json_string(project_data_, key));
    if (value.empty() && project_dir_) {
        value = text::trim(project_dir_->string());
    }
    return value;
}

bool ProjectSession::is_working_copy() const {
    // A plain folder that was saved as a package has a bound package but no working folder, so its
    // paths still resolve by the ordinary rules.
    return project_dir_ && working_dir_ && package_path_ && *working_dir_ == *project_dir_;
}

fs::path ProjectSession::input_path() const {
    if (!project_dir_) {
        return fs::path();
    }
    // A package's working folder is a temporary copy: relative folders stay
    // inside it (input) or beside the package file (output), never in the
    // system's temporary folder.
    return is_working_copy() ? resolve_packaged_input_value(*project_dir_, raw_input_value())
                             : resolve_project_path_value(*project_dir_, raw_input_value());
}

fs::path ProjectSession::output_path() const {
    if (!project_dir_) {
        return fs::path();
    }
    return is_working_copy() ? resolve_packaged_output_value(*package_path_, raw_output_value())
                             : resolve_project_path_value(*project_dir_, raw_output_value());
}

fs::path ProjectSession::recent_path() const {
    return package_path_ ? *package_path_ : project_dir_.value_or(fs::path());
}

assignment::ItemSelection ProjectSession::select_item(const fs::path& item, bool is_folder) {
    if (!contains_item(item)) {
        // selected_ is left alone, so a later reselect returns to the item remembered before this
        // one.
        return model_.select_item(fs::path(), is_folder);
    }
    assignment::ItemSelection view = model_.select_item(item, is_folder);
    if (!view.display_path.empty()) {
        // Stored relative to the manifest's root, so that reselect can join it to whatever root
        // the model holds by then.
        selected_.emplace(model_._rel_path_for_manifest(item), is_folder);
    }
    return view;
}

std::optional<assignment::ItemSelection> ProjectSession::reselect() {
    const auto& root = model_.input_root();
    if (!selected_ || !root) {
        return std::nullopt;
    }
    const auto [rel_path, is_folder] = *selected_;
    // An empty relative path stands for the root itself; joining it would add a trailing
    // separator.
    return select_item(rel_path.empty() ? *root : *root / rel_path, is_folder);
}

void ProjectSession::remove_working_folder() {
    if (working_dir_) {
        remove_quietly(*working_dir_);
        // Cleared even if the removal failed, so a second call, such as the one from the
        // destructor, does nothing.
        working_dir_.reset();
    }
}

}  // namespace moxal::session
