// Whether the engine a theme is verified with is installed on this machine.
// The site builders ask before they write anything, and the desktop app asks
// to tell the user why Verify Theme and Preview Site are unavailable.
#pragma once

#include <string>

namespace moxal::verify {

// True when the engine's programs (and, for the npm engines, their packages
// under engines_dir()) are present. Unknown keys are not installed.
bool engine_installed(const std::string& engine);

}  // namespace moxal::verify
