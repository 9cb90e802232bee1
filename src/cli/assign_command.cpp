// moxal-cli assign PROJECT PATH ASSIGNMENT [--field KEY=VALUE]...: gives a
// file or folder of the template its role, through the same assignment model
// as the desktop inspector (same options, validation and manifest entries).
#include <algorithm>
#include <iostream>
#include <optional>

#include "cli/assignment_text.h"
#include "cli/commands.h"
#include "cli/project_access.h"
#include "core/assignment/assignment_apply.h"
#include "core/assignment/assignment_model.h"
#include "core/assignment/field_model.h"
#include "core/util/error.h"
#include "core/util/text.h"

namespace moxal::cli {

namespace {

namespace fs = std::filesystem;
using namespace assignment;

constexpr const char* kUsage =
    "usage: moxal-cli assign PROJECT PATH ASSIGNMENT [--field KEY=VALUE]...";

struct AssignArgs {
    std::string project, path, assignment;
    Json fields = Json::object();
};

// One --field KEY=VALUE, typed as the inspector sends it.
void add_field(Json& fields, const std::string& given) {
    // Split at the first '=', so slug=a=b gives the key slug and the value a=b. Without an '=' the
    // key is the whole text, and the check below then rejects it.
    std::size_t eq = given.find('=');
    std::string key = text::trim(given.substr(0, eq));
    if (eq == std::string::npos) {
        throw Error("--field needs KEY=VALUE, got '" + given + "'");
    }
    std::string value = text::trim(given.substr(eq + 1));
    if (is_text_field(key)) {
        fields[key] = value;
        return;
    }
    // A key that is neither a text nor a toggle field stops the command, so a misspelt name
    // doesn't end up among the fields.
    if (!is_toggle_field(key)) {
        throw Error("unknown field '" + key + "'");
    }
    std::string lowered = text::to_lower(value);
    if (lowered == "true" || lowered == "yes" || lowered == "on" || lowered == "1") {
        fields[key] = true;
    } else if (lowered == "false" || lowered == "no" || lowered == "off" || lowered == "0") {
        fields[key] = false;
    } else {
        throw Error("field '" + key + "' takes true or false, got '" + value + "'");
    }
}

// Returns nullopt when the shape of the command line is wrong, which run_assign answers with the
// usage text. A bad field throws from add_field instead, with its own message. Options and
// positional arguments may be mixed in any order.
std::optional<AssignArgs> parse(const Args& args) {
    AssignArgs parsed;
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        // A --field at the very end has no value to take; it falls through to the '-' branch and
        // leads to the usage text.
        if (args[i] == "--field" && i + 1 < args.size()) {
            add_field(parsed.fields, args[++i]);
        } else if (args[i].starts_with("--field=")) {
            // 8 is the length of --field= with its equals sign.
            add_field(parsed.fields, args[i].substr(8));
        } else if (args[i].starts_with("-")) {
            return std::nullopt;
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 3) {
        return std::nullopt;
    }
    parsed.project = positional[0];
    parsed.path = positional[1];
    parsed.assignment = text::trim(positional[2]);
    return parsed;
}

// The fields the inspector would send: what it shows for the item (the
// project's sidebar settings under WordPress, the entry's stored values, the
// first section for a layout), then the values given on the command line.
Json payload_fields(const ItemSelection& view, const Json& manifest, const Json& overrides) {
    Json fields = Json::object();
    if (_supports_sidebar_fields(view.engine)) {
        fields.update(_sidebar_fields_from_manifest(manifest));
    }
    fields.update(view.fields);
    std::string section = json_string(fields, "layoutSection");
    // A stored section that is not among the offered ones gives way to the first section, or to an
    // empty string when there are no sections.
    bool known = std::any_of(view.sections.begin(), view.sections.end(),
                             [&](const SectionOption& option) { return option.path == section; });
    if (!known) {
        fields["layoutSection"] = view.sections.empty() ? "" : view.sections.front().path;
    }
    // Last, so that values from the command line win over the stored ones and over the default
    // section.
    fields.update(overrides);
    return fields;
}

std::string offered_text(bool is_dir, std::string_view engine) {
    std::vector<std::string> keys;
    for (const auto& option : _assignment_options(is_dir, false, engine)) {
        keys.push_back(option.key);
    }
    return text::join(keys, ", ");
}

int assign(const AssignArgs& args) {
    ProjectAccess access{fs::path(args.project)};
    Json manifest = access.manifest();
    fs::path root = access.source_root(manifest);
    AssignmentModel model;
    // Set by the callback below, which has to be in place before apply_change. That call returns
    // false when the manifest has a section of the wrong type, while this flag tells whether the
    // result was saved, so the two failures get different messages.
    bool saved = false;
    model.load_manifest(access.manifest_path(), manifest);
    model.set_input_root(root);
    model.set_saved_callback([&] { saved = true; });

    fs::path item = root / fs::path(args.path);
    std::error_code ec;
    // Joining an absolute PATH drops root, so the check is made on the result: a manifest path
    // that is still absolute is refused as not in the template. With ec, a file system error
    // counts as not found and doesn't throw.
    std::string manifest_path = model._rel_path_for_manifest(item);
    if (!fs::exists(item, ec) || fs::path(manifest_path).is_absolute()) {
        return fail("No such file or folder in the template: " + args.path);
    }
    bool is_dir = fs::is_directory(item, ec);
    ItemSelection view = model.select_item(item, is_dir);
    Json fields = payload_fields(view, manifest, args.fields);
    // Both checks come before apply_change, so a refused request changes nothing in the manifest.
    if (auto message = _validate_assignment(is_dir, args.assignment, fields, view.engine)) {
        return fail(*message);
    }
    if (!is_offered(is_dir, args.assignment, view.engine)) {
        return fail("'" + args.assignment + "' is not an assignment for this " +
                    (is_dir ? "folder" : "file") + " under engine '" + view.engine +
                    "' (choose one of: " + offered_text(is_dir, view.engine) + ")");
    }
    if (!model.apply_change(manifest_path, is_dir, args.assignment, fields)) {
        return fail(
            "manifest.json has a section of the wrong type for this assignment; "
            "nothing was changed");
    }
    if (!saved) {
        return fail("Could not write " + access.manifest_path().string());
    }
    // Reached only after the model has reported its save, so a failed write of the manifest ends
    // the command before this.
    access.save();
    // The entry is looked up again in the model's manifest, so the printed assignment is what the
    // model now holds and not an echo of the arguments.
    EntryLocation found = _find_manifest_entry(manifest_path, is_dir, model.manifest());
    print_assignment(
        std::cout, manifest_path, is_dir, view.engine,
        _assignment_from_entry(is_dir, found.section, found.entry, view.engine, model.manifest()));
    return 0;
}

int run_assign(const Args& args) {
    std::optional<AssignArgs> parsed = parse(args);
    if (!parsed) {
        return fail(kUsage);
    }
    return assign(*parsed);
}

// Built during static initialisation, before main runs; run_assign is handed over here as a
// function pointer and not called in this file.
const CommandRegistration registration{{
    "assign",
    "assign PROJECT PATH ASSIGNMENT [--field KEY=VALUE]...",
    "Give the file or folder PATH (relative to the template folder) an\n"
    "assignment: none, assets, section, posts, post_type, home, landing,\n"
    "additional_layout, screenshot or search, as the engine offers them.\n"
    "Fields as in the inspector, e.g. --field slug=about --field scaffold=true.\n"
    "PROJECT is a project folder or a .moxalproj package (rewritten in place).",
    run_assign,
    40,
}};

}  // namespace

}  // namespace moxal::cli
