/*
 * Prints an item's heading line and then its fields, leaving the choice of fields to
 * visible_fields.
 */
#include "cli/assignment_text.h"

#include "core/assignment/assignment_options.h"
#include "core/assignment/field_model.h"

namespace moxal::cli {

void print_assignment(std::ostream& out, std::string_view manifest_path, bool is_folder,
                      std::string_view engine, const assignment::ReadBack& back) {
    out << (manifest_path.empty() ? std::string_view(".") : manifest_path) << " ("
        << (is_folder ? "folder" : "file") << "): " << assignment::assignment_label(back.assignment)
        << " [" << back.assignment << "]\n";
    // The filter depends on the assignment, the folder flag and the engine, so one item can list
    // different fields under another engine.
    const Json shown = assignment::visible_fields(back.fields, back.assignment, is_folder, engine);
    for (const auto& [key, value] : shown.items()) {
        out << "    " << key << ": " << value.dump() << '\n';
    }
}

}  // namespace moxal::cli
