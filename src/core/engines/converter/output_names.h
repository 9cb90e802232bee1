// The names the conversion gives to files of the theme, checked before any is
// written.
#pragma once

#include <string_view>

namespace moxal {

// Throws moxal::Error for an output name that is absolute or climbs out of
// the theme folder with "..".
void check_output_name(std::string_view name);
// A partial's name becomes a file name and the argument of an include in the
// engine's template language: only letters, digits, "-", "_" and "." are
// taken, so that no name can break out of either. Throws moxal::Error.
void check_partial_name(std::string_view name);

}  // namespace moxal
