// Template text that Liquid (Jekyll's Ruby Liquid, Eleventy's LiquidJS)
// prints exactly as written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace moxal::liquid {

// The piece inside `{% raw %}…{% endraw %}` when it holds "{{" or "{%";
// an "endraw" tag of the piece itself is printed by `{{ '{%' }}` between two
// raw blocks, since a raw block ends at the first one. nullopt otherwise.
std::optional<std::string> escape_literal(std::string_view html);

}  // namespace moxal::liquid
