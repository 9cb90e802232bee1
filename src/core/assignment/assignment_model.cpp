/*
 * Keeps one manifest in memory together with the item last selected, and turns inspector payloads
 * into edits of that manifest. A selection is resolved to a manifest path, looked up, read back
 * into fields and remembered; a later payload is applied to that remembered path, as it carries
 * none of its own. So load_manifest and then select_item have to come before handle_payload, which
 * otherwise ignores the payload. Edits pass through apply_change, which saves only after a real
 * change.
 */
#include "core/assignment/assignment_model.h"

#include "core/assignment/assignment_apply.h"
#include "core/assignment/assignment_readback.h"
#include "core/package/project_setup.h"
#include "core/util/error.h"
#include "core/util/text.h"

namespace moxal::assignment {

namespace fs = std::filesystem;

// Drops the selection because its path and location were found in the previous manifest; payloads
// are ignored until the next select_item.
void AssignmentModel::load_manifest(fs::path manifest_path, Json manifest) {
    manifest_path_ = std::move(manifest_path);
    manifest_ = std::move(manifest);
    loaded_ = true;
    selected_.reset();
}

void AssignmentModel::unload() {
    loaded_ = false;
    manifest_ = Json::object();
    manifest_path_.clear();
    selected_.reset();
}

std::string AssignmentModel::engine() const {
    return text::to_lower(text::trim(json_string(manifest_, "engine")));
}

std::string AssignmentModel::_rel_path_for_manifest(const fs::path& item) const {
    return assignment::_rel_path_for_manifest(item, input_root_);
}

ItemSelection AssignmentModel::select_item(const fs::path& item, bool is_folder) {
    std::error_code ec;
    // With the error code, a failing file check does not throw but counts as a missing item, and
    // the empty view returned clears the inspector.
    if (!loaded_ || !fs::exists(item, ec)) {
        selected_.reset();
        return {};
    }
    std::string engine = this->engine();
    Selected selected{_rel_path_for_manifest(item), is_folder, {}, {}};
    selected.location = _find_manifest_entry(selected.manifest_path, is_folder, manifest_);
    ReadBack back = _assignment_from_entry(is_folder, selected.location.section,
                                           selected.location.entry, engine, manifest_);
    // Fills the layout name even for an unmapped file. An additional layout already has the field
    // from its readback, so a stored name is kept.
    if (!is_folder && !selected.manifest_path.empty() && !back.fields.contains("layoutName")) {
        back.fields["layoutName"] = manifest_path_stem(selected.manifest_path);
    }
    selected.assignment = back.assignment;

    ItemSelection view;
    view.display_path = selected.manifest_path.empty() ? item.string() : selected.manifest_path;
    view.status = back.assignment == "none" ? "Unmapped" : "Mapped";
    view.is_dir = is_folder;
    view.options = _assignment_options(is_folder, back.include_custom, engine);
    view.selected = back.assignment;
    view.fields = std::move(back.fields);
    view.sections = _section_options(manifest_);
    view.engine = engine;
    selected_ = std::move(selected);
    return view;
}

PayloadOutcome AssignmentModel::handle_payload(const Json& payload) {
    PayloadOutcome outcome;
    if (!loaded_ || manifest_path_.empty() || !selected_ || !payload.is_object()) {
        return outcome;
    }
    std::string assignment = json_string(payload, "assignment");
    bool is_dir = payload.contains("is_dir") && json_truthy(payload["is_dir"]);
    Json fields = payload.contains("fields") && payload["fields"].is_object() ? payload["fields"]
                                                                              : Json::object();
    if (assignment.empty() || assignment == "custom") {
        return outcome;
    }
    if (auto message = _validate_assignment(is_dir, assignment, fields, engine())) {
        outcome.kind = PayloadOutcome::Kind::Refused;
        outcome.message = *message;
        return outcome;
    }
    outcome.kind = PayloadOutcome::Kind::Applied;
    // Copied, because select_item below replaces selected_ and a reference into it would dangle.
    std::string manifest_path = selected_->manifest_path;
    bool changed_assignment = assignment != selected_->assignment;
    apply_change(manifest_path, is_dir, assignment, fields);
    // A mere field edit leaves `reselected` unset; going from "home" to "landing" changes the
    // options' fields, so the item is read back anew.
    if (changed_assignment) {
        fs::path item = input_root_
                            ? (manifest_path.empty() ? *input_root_ : *input_root_ / manifest_path)
                            : fs::path(manifest_path);
        outcome.reselected = select_item(item, is_dir);
    }
    return outcome;
}

// True means the manifest in memory changed, even if writing it to disk then failed.
bool AssignmentModel::apply_change(std::string_view manifest_path, bool is_folder,
                                   std::string_view assignment, const Json& fields) {
    if (!loaded_ || !_apply_assignment_change(manifest_, manifest_path, is_folder, assignment,
                                              fields, engine())) {
        return false;
    }
    _save_manifest_data();
    return true;
}

bool AssignmentModel::_save_manifest_data() {
    if (manifest_path_.empty()) {
        return false;
    }
    try {
        write_json_file(manifest_path_, manifest_);
    } catch (const Error&) {
        return false;  // the file stays as it was; the change lives on in memory
    }
    // Reached only after a successful write; the test is needed since calling an empty
    // std::function throws.
    if (on_saved_) {
        on_saved_();
    }
    return true;
}

void AssignmentModel::_upsert_manifest_engine(std::string_view generator) {
    if (manifest_path_.empty()) {
        return;
    }
    if (!manifest_.is_object()) {
        manifest_ = Json::object();
    }
    manifest_["engine"] = _manifest_engine_for_generator(generator);
    _save_manifest_data();
}

}  // namespace moxal::assignment
