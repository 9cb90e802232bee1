// The stylesheet URL rewrite: never fails, and a second pass over its output
// changes nothing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/engines/static_assets/css_url_rewrite.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace moxal;
    const std::string input(reinterpret_cast<const char*>(data), size);
    // This target creates neither path; they only place the stylesheet one folder below the assets
    // root.
    const std::filesystem::path dest = "/theme/static/assets";
    const std::filesystem::path css = dest / "css" / "site.css";
    const std::string once = static_assets::_rewrite_css_urls_for_file(input, css, dest, "/assets");
    const std::string twice = static_assets::_rewrite_css_urls_for_file(once, css, dest, "/assets");
    // The second pass takes the first one's output, so a URL that is already rewritten must come
    // through unchanged. The message shows all three texts, which tells which pass altered what.
    fuzz::check(once == twice, "a second rewrite changes the stylesheet",
                "input:  " + input + "\nfirst:  " + once + "\nsecond: " + twice);
    return 0;
}
