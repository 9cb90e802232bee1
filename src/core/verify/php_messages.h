// The messages PHP writes into a page it renders (display_errors): fatal
// and parse errors, warnings, notices and deprecations, in the HTML form
// ("<b>Warning</b>:  ... in <b>file</b> on line <b>3</b>") or as plain text.
#pragma once

#include <string>
#include <vector>

namespace moxal::verify {

// Each message once, as one line of text without markup:
// "Warning: Undefined variable $x in /site/theme/index.php on line 3".
std::vector<std::string> php_messages(const std::string& page);

}  // namespace moxal::verify
