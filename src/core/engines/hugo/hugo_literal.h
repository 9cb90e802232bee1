// Template text that Hugo prints exactly as written.
#pragma once

#include <optional>
#include <string>

#include "core/engines/engine_adapter.h"

namespace moxal::hugo {

// Each "{{" of the piece printed as it is. In text and comments by the action
// `{{ "{{" }}`, and a last "{" of a text is kept from opening an action that
// follows it. Inside script and style bodies and attribute values an action's
// output would be escaped for its context (html/template writes "{" as
// "\u007b" in a JavaScript template literal, "\7b " in a CSS string and
// percent-encodes URLs), so there each "{" that a "{" follows becomes
// `{ {{- /**/}}`: the comment prints nothing and trims the blank before it,
// which leaves the text exactly as written. nullopt when nothing needs it.
std::optional<std::string> escape_literal(const LiteralPiece& piece);

}  // namespace moxal::hugo
