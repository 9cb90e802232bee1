// Template text that Jinja (Pelican's themes) prints exactly as written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace moxal::pelican {

// Each "{{", "{%" and "{#" of the piece printed by an expression holding it as
// a string, `{{ "{{" }}`; nullopt when the piece holds none of them.
std::optional<std::string> escape_literal(std::string_view html);

}  // namespace moxal::pelican
