#include "cli/assignment_text.h"

#include "core/assignment/assignment_options.h"

namespace moxal::cli {

std::string assignment_label(std::string_view key) {
    // Every option of both kinds under an engine that offers them all, plus
    // the file options WordPress lacks.
    for (bool folder : {true, false}) {
        for (const std::string_view engine : {"wordpress", "hugo"}) {
            for (const auto& option : assignment::_assignment_options(folder, true, engine)) {
                if (option.key == key) {
                    return option.label;
                }
            }
        }
    }
    return std::string(key);
}

void print_assignment(std::ostream& out, std::string_view manifest_path, bool is_folder,
                      const assignment::ReadBack& back) {
    out << (manifest_path.empty() ? std::string_view(".") : manifest_path) << " ("
        << (is_folder ? "folder" : "file") << "): " << assignment_label(back.assignment) << " ["
        << back.assignment << "]\n";
    for (const auto& [key, value] : back.fields.items()) {
        out << "    " << key << ": " << value.dump() << '\n';
    }
}

}  // namespace moxal::cli
