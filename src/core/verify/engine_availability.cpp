/*
 * Tells whether an engine can be used by looking up its programs with find_program and, for some
 * engines, testing for installed packages under engines_dir().
 */
#include "core/verify/engine_availability.h"

#include <filesystem>

#include "core/verify/process.h"
#include "core/verify/site_builder.h"

namespace moxal::verify {

namespace fs = std::filesystem;

namespace {

// The error_code overload does not throw; a path that cannot be examined counts as absent.
bool present(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

}  // namespace

bool engine_installed(const std::string& engine) {
    if (engine == "hugo" || engine == "jekyll" || engine == "pelican") {
        return find_program(engine).has_value();
    }
    if (engine == "wordpress") {
        return find_program("php").has_value();
    }
    if (engine == "eleventy") {
        const bool local =
            present(engines_dir() / "eleventy" / "node_modules" / ".bin" / "eleventy");
        // npx is required either way, while eleventy itself may be the copy under engines_dir() or
        // one that find_program finds.
        return find_program("npx") && (local || find_program("eleventy"));
    }
    if (engine == "astro") {
        return find_program("npx") &&
               present(engines_dir() / "astro" / "node_modules" / ".bin" / "astro");
    }
    if (engine == "publii") {
        return find_program("node") &&
               present(engines_dir() / "publii" / "node_modules" / "handlebars");
    }
    return false;
}

}  // namespace moxal::verify
