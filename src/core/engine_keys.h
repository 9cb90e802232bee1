// Turning what the user typed or stored into an engine key and back. The
// engines themselves are the rows of the engine table.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/engines/engine_table.h"

namespace moxal {

// Trims and lower-cases; an engine's alias gives its key ("wp", "11ty"); an
// empty or absent value gives the default engine; anything else comes back as
// it is.
std::string normalize_engine_key(std::optional<std::string_view> value);
// The label of the normalised key; an unknown key in title case.
std::string engine_label_from_key(std::string_view value);
// The key of a label; otherwise normalize_engine_key of it.
std::string engine_key_from_label(std::string_view label);
// The part of an engine id (or generator type) before its first ".".
std::string engine_base(std::string_view engine_id);
// Every letter that starts the text or follows a non-letter upper-cased, the
// others lower-cased.
std::string title_case(std::string_view text);

}  // namespace moxal
