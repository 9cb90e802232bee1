// How the command-line tool prints an item's assignment and fields.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "core/assignment/assignment_readback.h"

namespace moxal::cli {

// The inspector's label of an assignment key ("section" → "Section").
std::string assignment_label(std::string_view key);

// "blog (folder): Section [section]" and one indented line per field.
void print_assignment(std::ostream& out, std::string_view manifest_path, bool is_folder,
                      const assignment::ReadBack& back);

}  // namespace moxal::cli
