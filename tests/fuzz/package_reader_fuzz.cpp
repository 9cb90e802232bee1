// Reading a project package: the header, the scrambled zlib stream and the
// zip archive inside. Damaged packages give moxal::Error; anything else
// escaping, or a file written outside the target folder, is a finding.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "core/package/moxalproj_package.h"
#include "core/package/package_codec.h"
#include "core/util/error.h"
#include "fuzz_support.h"

namespace {

void write(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<long>(bytes.size()));
}

}  // namespace

// An input starting with 'Z' is a zip archive, packed here into a well-formed
// package so that the fuzzer reaches the archive layer; any other input is the
// package file itself.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace moxal;
    namespace fs = std::filesystem;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!bytes.empty() && bytes[0] == 'Z') {
        std::string payload = package::zlib_compress_level9(std::string_view(bytes).substr(1));
        package::scramble_in_place(payload);
        bytes = package::pack_header(payload.size()) + payload;
    }
    const fs::path dir = fuzz::scratch_dir();
    const fs::path file = dir / "input.moxalproj";
    const fs::path out = dir / "out" / "unpacked";
    write(file, bytes);
    try {
        (void)package::read_packaged_project_json(file).dump();
    } catch (const Error&) {
    }
    try {
        package::unpack_moxalproj_package(file, out);
    } catch (const Error&) {
    }
    // Nothing may land beside the target folder.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir / "out", ec)) {
        fuzz::check(entry.path() == out, "the package wrote outside its folder",
                    entry.path().string());
    }
    fs::remove_all(dir / "out", ec);
    return 0;
}
