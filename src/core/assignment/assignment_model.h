// The model behind the inspector: holds the loaded manifest as a JSON object,
// tells what the selected item can be and is, and turns the inspector's
// payloads into manifest entries, saved at once. The main window owns one and
// forwards its sidebar selection and the inspector's payloads to it; saving
// the bound project package is the callback's part.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/assignment/assignment_fields.h"
#include "core/assignment/assignment_options.h"
#include "core/assignment/manifest_paths.h"
#include "core/util/json_io.h"

namespace moxal::assignment {

// What the inspector shows for the selected item. An empty display path
// means: clear the inspector.
struct ItemSelection {
    std::string display_path;
    std::string status;  // "Mapped" or "Unmapped"
    bool is_dir = false;
    std::vector<AssignmentOption> options;
    std::string selected = "none";
    Json fields = Json::object();
    std::vector<SectionOption> sections;
    std::string engine;
};

struct PayloadOutcome {
    enum class Kind { Ignored, Refused, Applied };
    Kind kind = Kind::Ignored;
    std::string message;                      // the validation message when refused
    std::optional<ItemSelection> reselected;  // set when the assignment itself changed
};

class AssignmentModel {
  public:
    // Called after manifest.json was written (the main window saves its bound
    // package there and resets the tree's highlighted paths).
    using SavedCallback = std::function<void()>;

    void load_manifest(std::filesystem::path manifest_path, Json manifest);
    void unload();
    bool has_manifest() const { return loaded_; }
    const Json& manifest() const { return manifest_; }
    const std::filesystem::path& manifest_path() const { return manifest_path_; }

    // The source root against which manifest paths are taken.
    void set_input_root(std::optional<std::filesystem::path> root) {
        input_root_ = std::move(root);
    }
    const std::optional<std::filesystem::path>& input_root() const { return input_root_; }
    void set_saved_callback(SavedCallback callback) { on_saved_ = std::move(callback); }

    // The manifest's engine, trimmed and lower-cased.
    std::string engine() const;

    // Showing the selected item; remembers it for the next payload.
    ItemSelection select_item(const std::filesystem::path& item, bool is_folder);
    // A payload from the inspector: {"assignment", "is_dir", "fields"}.
    PayloadOutcome handle_payload(const Json& payload);

    // Applies a change to an item by its manifest path and saves when the
    // manifest changed. Returns whether it changed.
    bool apply_change(std::string_view manifest_path, bool is_folder, std::string_view assignment,
                      const Json& fields);
    // Writes the manifest; false (silently) when it cannot be written.
    bool _save_manifest_data();
    // Sets the manifest's engine id for a generator key and saves.
    void _upsert_manifest_engine(std::string_view generator);

    std::string _rel_path_for_manifest(const std::filesystem::path& item) const;

  private:
    struct Selected {
        std::string manifest_path;
        bool is_folder = false;
        EntryLocation location;
        std::string assignment;
    };

    bool loaded_ = false;
    Json manifest_ = Json::object();
    std::filesystem::path manifest_path_;
    std::optional<std::filesystem::path> input_root_;
    std::optional<Selected> selected_;
    SavedCallback on_saved_;
};

}  // namespace moxal::assignment
