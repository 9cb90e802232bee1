// The inspector's plain-language summary: what a conversion will do with an
// item, given the engine, its assignment, its kind and the fields the
// inspector collected for it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/util/json_io.h"

namespace moxal {

// The summary lines, each beginning with "- "; none for an empty key,
// "none" and "unmapped".
std::vector<std::string> build_summary_lines(std::string_view engine, std::string_view assignment,
                                             bool is_dir, const Json& fields);

}  // namespace moxal
