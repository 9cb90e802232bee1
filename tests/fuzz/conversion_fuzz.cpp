// A whole conversion of a template whose pages are the fuzzed text: the home
// page, a section's list and single pages. The engine comes from the first
// byte. A conversion may fail with a message, never crash.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "core/conversion.h"
#include "core/project/project.h"
#include "fuzz_support.h"

namespace {

// The folders are made here because an output stream does not create missing ones, and the input
// tree is deleted before each run. Binary mode keeps the fuzzed bytes exactly as they came.
void write(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<long>(bytes.size()));
}

// Runs parallel to kManifestEngines: one index picks from both, so an engine added, removed or
// moved here needs the same change there. Only the first pair differs, "hugo" against
// "hugo.v0_146_plus".
constexpr const char* kEngines[] = {"hugo",    "jekyll", "eleventy", "astro",
                                    "pelican", "publii", "wordpress"};
constexpr const char* kManifestEngines[] = {"hugo.v0_146_plus", "jekyll", "eleventy", "astro",
                                            "pelican",          "publii", "wordpress"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace moxal;
    namespace fs = std::filesystem;
    if (size == 0) {
        return 0;
    }
    // A first byte of 9 gives 9 % 7 = 2, "eleventy" in both tables.
    const std::size_t engine = data[0] % std::size(kEngines);
    // A one-byte input leaves this empty, so the conversion also meets empty pages.
    const std::string_view page(reinterpret_cast<const char*>(data) + 1, size - 1);
    const fs::path dir = fuzz::scratch_dir() / "conversion";
    std::error_code ec;
    // Files left by the previous input would make a finding depend on more than the input that
    // triggered it.
    fs::remove_all(dir, ec);
    const fs::path input = dir / "input";
    write(input / "index.html", page);
    write(input / "blog" / "list.html", page);
    write(input / "blog" / "single.html", page);
    write(input / "manifest.json",
          std::string("{\"engine\": \"") + kManifestEngines[engine] +
              "\", \"inputRoot\": \"\", \"folders\": [{\"path\": \"blog\", \"role\": "
              "\"section\", \"name\": \"Blog\"}], \"pages\": [{\"path\": \"index.html\", "
              "\"role\": \"home\", \"scaffold\": true}]}");
    Project project;
    project.name = "Fuzz";
    project.inputPath = input.string();
    project.outputPath = (dir / "out").string();
    project.generatorType = kEngines[engine];
    // Nothing here catches exceptions, so one that escapes convert ends the run as a finding.
    ThemeConverter converter;
    (void)converter.convert(project);
    return 0;
}
