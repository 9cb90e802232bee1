// Template text that Hugo prints exactly as written.
#pragma once

#include <optional>
#include <string>

#include "core/engines/engine_adapter.h"

namespace moxal::hugo {

// Each "{{" of the piece turned into an action that prints it: `{{ "{{" }}`
// in text and comments, marked as safe JavaScript or CSS inside script and
// style (html/template would quote or filter a plain string there). In an
// attribute value every "{" becomes "&#123;", which the browser reads back
// as the same value: html/template would percent-encode an action's output
// in a URL attribute and quote it in an event handler. nullopt without "{{".
std::optional<std::string> escape_literal(const LiteralPiece& piece);

}  // namespace moxal::hugo
