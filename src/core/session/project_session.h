// The project the main window edits, without any window: which folder is
// being edited, the working folder a package was unpacked into, the package
// that folder is bound to, the loaded project.json record and the manifest
// (through the assignment model). Every saved change of either JSON file
// rewrites the bound package; the working folder is removed when another
// project has loaded and when the session ends.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/assignment/assignment_model.h"
#include "core/project/project.h"
#include "core/util/json_io.h"

namespace moxal::session {

namespace fs = std::filesystem;

// A path accepted as a project: the folder to edit and, for a package, the
// package file and the working folder freshly unpacked from it.
struct ProjectSource {
    fs::path project_dir;
    std::optional<fs::path> package_path;
    std::optional<fs::path> working_dir;
};

enum class LoadStatus { Loaded, NotAProject, ProjectJsonMissing, ProjectJsonDamaged };

// A path resolved to a project source, or why it is none. `damaged` is set
// for a file that looks like a package but cannot be unpacked; `error` then
// holds the reason.
struct ResolvedSource {
    std::optional<ProjectSource> source;
    bool damaged = false;
    std::string error;
};

// What Convert hands to the converter, or the message that stops it.
struct ConversionPlan {
    std::optional<std::string> error;
    Project project;
    fs::path manifest_path;
};

// The outcome of renaming a project; `error` holds the message that stopped it.
struct RenameResult {
    bool applied = false;  // the record was renamed and saved
    std::optional<std::string> error;
    std::optional<fs::path> renamed_from;  // set when the folder was renamed
    std::optional<fs::path> renamed_to;
};

class ProjectSession {
  public:
    ProjectSession();
    ~ProjectSession();
    ProjectSession(const ProjectSession&) = delete;
    ProjectSession& operator=(const ProjectSession&) = delete;

    // A ".moxalproj" folder as it is, or a valid package unpacked into a new
    // working folder whose name begins with "moxalproj_". Nothing for any
    // other path, for a missing one and for a package that fails to unpack.
    // The current project is not touched.
    static std::optional<ProjectSource> resolve_source(const fs::path& path);
    // The same, saying why a package was refused.
    static ResolvedSource resolve_source_checked(const fs::path& path);

    // Loads the source. When its folder holds no project.json, or one that
    // cannot be read as a JSON object, the current project stays as it was
    // and a freshly unpacked working folder is removed; otherwise the
    // previous working folder is removed (unless it is the folder being
    // loaded again). A package whose template folder lies inside it gets
    // that folder created when it is missing: empty folders are not packed.
    LoadStatus load(const ProjectSource& source);
    // resolve_source, then load.
    LoadStatus open(const fs::path& path);
    // Loads the current folder again with the same bound package.
    LoadStatus reload();

    bool has_project() const { return project_dir_.has_value(); }
    const std::optional<fs::path>& project_dir() const { return project_dir_; }
    fs::path project_json_path() const;
    const Json& project_data() const { return project_data_; }
    const std::optional<fs::path>& package_path() const { return package_path_; }
    const std::optional<fs::path>& working_dir() const { return working_dir_; }
    const std::optional<fs::path>& source_root() const { return model_.input_root(); }
    // True while a project is loaded whose template folder does not exist:
    // nothing may then be listed, edited or mapped.
    bool source_folder_missing() const;
    // True when `item` is the source root or lies inside it (lexically,
    // after making both absolute). False without a usable source root.
    bool contains_item(const fs::path& item) const;
    // The record's "name", else the folder's stem, else its name; trimmed.
    std::string project_name() const;
    // "inputPath" / "outputPath" as stored (the folder when absent), trimmed.
    std::string raw_input_value() const { return raw_path_value("inputPath"); }
    std::string raw_output_value() const { return raw_path_value("outputPath"); }
    fs::path input_path() const;
    fs::path output_path() const;
    // The path that goes into the recent list: the package, else the folder.
    fs::path recent_path() const;

    assignment::AssignmentModel& assignments() { return model_; }
    const assignment::AssignmentModel& assignments() const { return model_; }

    // Remembers the item for a later reselect and returns what the inspector
    // shows for it. An item outside the source root gets the empty selection
    // and is not remembered: it can never be mapped.
    assignment::ItemSelection select_item(const fs::path& item, bool is_folder);
    // The remembered item again (after the engine changed); nothing when no
    // item was selected since the project loaded.
    std::optional<assignment::ItemSelection> reselect();

    // Writes project.json from the record; on success rewrites the bound
    // package. False (silently) when the file cannot be written.
    bool save_project_json();
    // Rewrites the bound package from the project folder. Failures give false.
    // A successful write clears the unsaved source edits.
    bool autosave_package_if_bound();

    // A file of the project folder was changed by the source editor. With a
    // bound package the change is unsaved until the package is written.
    void note_source_edit();
    // True when edited files have not yet reached the bound package.
    bool has_unsaved_edits() const { return unsaved_edits_; }
    // Forgets the unsaved edits (the user chose to discard them).
    void discard_unsaved_edits() { unsaved_edits_ = false; }
    // Writes the project as a package at `target` and binds to it. The
    // message on failure: "Cannot save: a folder exists at ..." or "Could not
    // save project package: ...".
    std::optional<std::string> write_project_package(const fs::path& target);

    // The engine box shows `engine_text`: "generatorType" and the manifest's
    // "engine" follow it, both saved. False without a loaded record.
    bool change_engine(std::string_view engine_text);
    // Stores an absolute folder as "inputPath" or "outputPath" and saves.
    bool set_folder(std::string_view key, const fs::path& folder);
    // Renames the project (and, without a bound package, its folder).
    RenameResult rename_project(std::string_view name);

    ConversionPlan plan_conversion() const;

    // Removes the working folder of an opened package, if any.
    void remove_working_folder();

    // Called after manifest.json was written (and the package rewritten).
    void set_manifest_saved_callback(std::function<void()> callback) {
        on_manifest_saved_ = std::move(callback);
    }
    // How many times a package was written by this session.
    int package_writes() const { return package_writes_; }

  private:
    // True while the folder being edited is the working copy of a package.
    bool is_working_copy() const;

    std::string raw_path_value(std::string_view key) const;
    void load_manifest(const fs::path& folder, const fs::path& input);
    void create_packaged_input_folder();
    std::optional<fs::path> rename_folder(const std::string& name, RenameResult& result);

    std::optional<fs::path> project_dir_;
    Json project_data_ = Json::object();
    std::optional<fs::path> package_path_;
    std::optional<fs::path> working_dir_;
    assignment::AssignmentModel model_;
    std::optional<std::pair<std::string, bool>> selected_;  // manifest path, folder flag
    std::function<void()> on_manifest_saved_;
    int package_writes_ = 0;
    bool unsaved_edits_ = false;
};

// The folder name a project is renamed to: the name trimmed, "/" and "\"
// as "-", with ".moxalproj" appended unless it already ends so.
std::string project_folder_name(std::string_view name);

}  // namespace moxal::session
