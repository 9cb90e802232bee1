// Loading a project: project.json and manifest.json read from files. Bad
// input gives moxal::Error; anything else escaping is a finding.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "core/project/manifest.h"
#include "core/project/project.h"
#include "core/util/error.h"
#include "fuzz_support.h"

namespace {

void write(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<long>(bytes.size()));
}

}  // namespace

// The input holds project.json, a NUL byte, then manifest.json.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace moxal;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Only the first NUL separates the two texts; later ones stay in the manifest. For example,
    // "{}", NUL, "[]" gives "{}" as the project and "[]" as the manifest.
    const std::size_t cut = input.find('\0');
    const std::string_view project_text = input.substr(0, cut);
    // Without a NUL, both loaders get the whole input; with a NUL at the very end, the manifest is
    // empty.
    const std::string_view manifest_text =
        cut == std::string_view::npos ? project_text : input.substr(cut + 1);
    const auto project_json = fuzz::scratch_dir() / "project.json";
    const auto manifest_json = fuzz::scratch_dir() / "manifest.json";
    write(project_json, project_text);
    write(manifest_json, manifest_text);
    // The two loads have separate try blocks, so a project that is rejected does not keep the
    // manifest from being read.
    try {
        // A load may also end without a project and without an error; then there is nothing to
        // write back.
        if (std::optional<Project> project = Project::load(project_json)) {
            (void)project->to_json().dump();
        }
    } catch (const Error&) {
    }
    try {
        Manifest manifest = Manifest::load(manifest_json);
        (void)manifest.home_page();
        (void)manifest.sidebar_enabled();
        for (const auto& page : manifest.pages) {
            (void)page.to_json();
        }
    } catch (const Error&) {
    }
    return 0;
}
