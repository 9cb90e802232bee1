// Changes to an open project: writing project.json and the bound package,
// Save As, the engine, the input and output folders and the project's name.
#include "core/package/moxalproj_package.h"
#include "core/session/project_session.h"
#include "core/util/text.h"

namespace moxal::session {

namespace {

constexpr std::string_view kProjectSuffix = ".moxalproj";

}  // namespace

std::string project_folder_name(std::string_view name) {
    // Replacing the separators keeps the name a single path component, so a rename stays within
    // the same parent folder: " a/b " becomes "a-b.moxalproj".
    std::string folder =
        text::replace_all(text::replace_all(text::trim(name), "/", "-"), "\\", "-");
    if (!text::ends_with(folder, kProjectSuffix)) {
        folder += kProjectSuffix;
    }
    return folder;
}

bool ProjectSession::save_project_json() {
    if (!project_dir_) {
        return false;
    }
    try {
        write_json_file(project_json_path(), project_data_);
    } catch (const std::exception&) {
        return false;
    }
    // The package result is not passed on: true from this method means that project.json was
    // written. A failed package write leaves any unsaved edits marked.
    autosave_package_if_bound();
    return true;
}

bool ProjectSession::autosave_package_if_bound() {
    if (!package_path_ || !project_dir_) {
        // False also means that no package is bound, so by itself it does not signal a failed
        // write.
        return false;
    }
    try {
        package::write_moxalproj_package(*project_dir_, *package_path_);
    } catch (const std::exception&) {
        return false;
    }
    ++package_writes_;
    unsaved_edits_ = false;
    return true;
}

void ProjectSession::note_source_edit() {
    if (package_path_) {
        unsaved_edits_ = true;
    }
}

std::optional<std::string> ProjectSession::write_project_package(const fs::path& target) {
    if (!project_dir_) {
        // No message is not proof of a written package: this is also the answer when no project is
        // loaded.
        return std::nullopt;
    }
    std::error_code ec;
    if (fs::is_directory(target, ec)) {
        return "Cannot save: a folder exists at " + target.string() + ".";
    }
    try {
        package::write_moxalproj_package(*project_dir_, target);
    } catch (const std::exception& error) {
        return std::string("Could not save project package: ") + error.what();
    }
    ++package_writes_;
    // The binding changes only after the write succeeded, so a failure keeps the former package.
    // Editing goes on in the same folder, but for a working copy a relative output folder now
    // resolves beside the new file.
    package_path_ = target;
    unsaved_edits_ = false;
    return std::nullopt;
}

bool ProjectSession::change_engine(std::string_view engine_text) {
    if (!project_dir_) {
        return false;
    }
    const std::string generator = text::to_lower(text::trim(engine_text));
    project_data_["generatorType"] = generator;
    save_project_json();
    model_._upsert_manifest_engine(generator);
    // True tells that a project was open; the result of the save is not passed on.
    return true;
}

bool ProjectSession::set_folder(std::string_view key, const fs::path& folder) {
    if (!project_dir_) {
        return false;
    }
    // An absolute value resolves to itself, so it no longer depends on where the project folder or
    // package lies.
    project_data_[std::string(key)] = fs::absolute(folder).lexically_normal().string();
    save_project_json();
    return true;
}

// Returns the folder to use from now on, or nothing with the reason in `result.error`.
// project_dir_ is read unchecked, so the caller must have made sure that a project is loaded.
std::optional<fs::path> ProjectSession::rename_folder(const std::string& name,
                                                      RenameResult& result) {
    const fs::path old_path = *project_dir_;
    // For "/w/a/" the first parent_path() only drops the separator and gives "/w/a"; the second
    // reaches "/w".
    fs::path parent =
        old_path.has_filename() ? old_path.parent_path() : old_path.parent_path().parent_path();
    const fs::path new_path = parent / project_folder_name(name);
    std::error_code ec;
    // equivalent() also recognises the same folder under another spelling, as with "Shop" and
    // "shop" where the file system ignores case. This has to come before the existence test, which
    // would report the project's own folder as a conflict.
    if (new_path == old_path || fs::equivalent(new_path, old_path, ec)) {
        return old_path;
    }
    if (fs::exists(new_path, ec)) {
        result.error = "Rename failed: folder already exists at " + new_path.string() + ".";
        return std::nullopt;
    }
    fs::rename(old_path, new_path, ec);
    if (ec) {
        result.error = "Rename failed: could not rename " + old_path.string() + ".";
        return std::nullopt;
    }
    result.renamed_from = old_path;
    result.renamed_to = new_path;
    return new_path;
}

RenameResult ProjectSession::rename_project(std::string_view name) {
    RenameResult result;
    const std::string trimmed = text::trim(name);
    if (!project_dir_ || trimmed.empty()) {
        return result;
    }
    // A package's working folder keeps its name: the package file is what
    // the user sees.
    if (!package_path_) {
        std::optional<fs::path> folder = rename_folder(trimmed, result);
        if (!folder) {
            return result;
        }
        // Set before saving, because save_project_json() builds its target from this folder and
        // the old one is gone after a rename.
        project_dir_ = *folder;
    }
    project_data_["name"] = trimmed;
    save_project_json();
    result.applied = true;
    return result;
}

ConversionPlan ProjectSession::plan_conversion() const {
    ConversionPlan plan;
    if (!project_dir_) {
        plan.error = "Convert failed: no project loaded.";
        return plan;
    }
    const std::string generator = text::trim(json_string(project_data_, "generatorType"));
    if (generator.empty()) {
        plan.error = "Convert failed: project generator type is missing.";
        return plan;
    }
    // The model's manifest path wins; the project folder is used only while the model has none.
    plan.manifest_path =
        model_.manifest_path().empty() ? *project_dir_ / "manifest.json" : model_.manifest_path();
    std::error_code ec;
    if (!fs::exists(plan.manifest_path, ec)) {
        plan.error = "Convert failed: manifest.json not found in " + project_dir_->string() + ".";
        return plan;
    }
    // The values follow the field order of Project. All four are strings, so a swapped pair would
    // still compile. The paths go in already resolved.
    plan.project =
        Project{project_name(), input_path().string(), output_path().string(), generator};
    return plan;
}

}  // namespace moxal::session
