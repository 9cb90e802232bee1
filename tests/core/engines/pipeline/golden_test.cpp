// The whole pipeline on one small annotated template (golden/input), once per
// engine name: every exporter call and every text handed to the exporter is
// written out and compared with golden/<engine>/. Regenerate with
// MOXAL_UPDATE_GOLDEN=1 and read the diff before committing it.
#include <gtest/gtest.h>

#include "core/util/fs_utils.h"
#include "support/golden.h"
#include "support/test_paths.h"
#include "test_engine.h"

namespace moxal::test {
namespace {

namespace fs = std::filesystem;

fs::path golden_dir() {
    return source_dir() / "tests/core/engines/pipeline/golden";
}

// calls.txt lists the calls; templates/, layouts/ and partials/ hold the texts.
void dump(const RecordingExporter& exporter, const fs::path& input, const fs::path& out) {
    std::string calls;
    for (const ExportCall& call : exporter.calls) {
        std::string name = call.name;
        if (name.starts_with(input.string())) {
            name = "<input>" + name.substr(input.string().size());
        }
        calls += call.kind + (name.empty() ? "" : " " + name) + (call.raw ? " (raw)" : "") + "\n";
    }
    fs_utils::write_text_file(out / "calls.txt", calls);
    for (const auto& [path, text] : exporter.templates) {
        fs_utils::write_text_file(out / "templates" / path, text);
    }
    for (const auto& [name, text] : exporter.layouts) {
        fs_utils::write_text_file(out / "layouts" / (name + ".txt"), text);
    }
    for (const auto& [name, text] : exporter.partials) {
        fs_utils::write_text_file(out / "partials" / (name + ".txt"), text);
    }
}

class PipelineGolden : public ::testing::TestWithParam<std::string> {};

TEST_P(PipelineGolden, MatchesTheExpectedOutputs) {
    const std::string engine = GetParam();
    const fs::path input = golden_dir() / "input";
    fs_utils::TempDir temp;
    Rig rig(engine);
    rig.converter.convert_project(input, temp.path() / "theme", input / "manifest.json",
                                  "Golden Theme");
    dump(rig.exporter, input, temp.path() / "actual");
    EXPECT_EQ(check_golden_tree(golden_dir() / engine, temp.path() / "actual"), "");
}

INSTANTIATE_TEST_SUITE_P(Engines, PipelineGolden,
                         ::testing::Values("hugo", "jekyll", "eleventy", "astro", "pelican",
                                           "publii", "wordpress"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace moxal::test
