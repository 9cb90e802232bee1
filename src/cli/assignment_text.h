// How the command-line tool prints an item's assignment and fields.
#pragma once

#include <ostream>
#include <string_view>

#include "core/assignment/assignment_readback.h"

namespace moxal::cli {

// "blog (folder): Section [section]" and one indented line per field the
// inspector shows for the item under `engine`.
void print_assignment(std::ostream& out, std::string_view manifest_path, bool is_folder,
                      std::string_view engine, const assignment::ReadBack& back);

}  // namespace moxal::cli
