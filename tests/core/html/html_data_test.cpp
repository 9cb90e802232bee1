// Runs every case of tests/core/html/data/*.dat: read the input, write it back
// out, compare with the expected output; then check that the output reads
// back as itself. The file format is described in data/README.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/html/node.h"

namespace moxal::html {
namespace {

namespace fs = std::filesystem;

struct DataCase {
    std::string file;
    std::string name;
    std::string context;  // empty: a whole document
    // Cleared by "#not-stable", for output that is not expected to read back as itself.
    bool stable = true;
    std::string input;
    std::string output;
};

fs::path data_dir() {
    return fs::path(MOXAL_SOURCE_DIR) / "tests/core/html/data";
}

std::string join_section(std::vector<std::string> lines) {
    // Blank lines that separate cases in the file would otherwise count as content. As a result, a
    // case cannot state text that ends in a line break.
    while (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += (i == 0 ? "" : "\n") + lines[i];
    }
    return out;
}

// Reads one .dat file; a malformed directive makes a case that fails.
std::vector<DataCase> read_cases(const fs::path& path) {
    std::vector<DataCase> cases;
    std::ifstream in(path, std::ios::binary);
    // Points at the list that receives plain lines. While it is null, lines are ignored, so notes
    // may stand before "#input".
    std::vector<std::string>* section = nullptr;
    std::vector<std::string> input, output;
    // Stores the collected lines in the latest case, then resets for the next one. Before the
    // first "#case" there is nothing to store.
    auto finish = [&] {
        if (!cases.empty()) {
            cases.back().input = join_section(input);
            cases.back().output = join_section(output);
        }
        input.clear();
        output.clear();
        section = nullptr;
    };
    std::string line;
    while (std::getline(in, line)) {
        // Directives are recognised inside sections too, so test text cannot contain a line such
        // as "#output" or one that begins with "#case ".
        if (line.rfind("#case ", 0) == 0) {
            finish();
            DataCase c;
            c.file = path.stem().string();
            c.name = line.substr(6);
            cases.push_back(c);
        } else if (line.rfind("#context ", 0) == 0 && !cases.empty()) {
            cases.back().context = line.substr(9);
        } else if (line == "#not-stable" && !cases.empty()) {
            cases.back().stable = false;
        } else if (line == "#input") {
            section = &input;
        } else if (line == "#output") {
            section = &output;
        } else if (section != nullptr) {
            section->push_back(line);
        }
    }
    // No further "#case" follows the last one, so without this call its input and output would
    // stay empty.
    finish();
    return cases;
}

std::vector<DataCase> all_cases() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(data_dir())) {
        if (entry.path().extension() == ".dat") {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no fixed order; sorting keeps the order of the tests the same on
    // every machine.
    std::sort(files.begin(), files.end());
    std::vector<DataCase> cases;
    for (const fs::path& f : files) {
        std::vector<DataCase> more = read_cases(f);
        cases.insert(cases.end(), more.begin(), more.end());
    }
    return cases;
}

// The case's input read and written back out.
std::string run(const DataCase& c, const std::string& input) {
    if (c.context.empty()) {
        return reserialize(input);
    }
    // Fragment input is parsed inside an element of the given name, and only the inside is
    // returned, so the expected output leaves that element out.
    Document doc;
    Node* context = doc.create_element(c.context);
    doc.root()->append_child(context);
    context->append_html(input);
    return context->inner_html();
}

// GoogleTest finds this by argument-dependent lookup and uses it to show a case in failure
// messages, so it must stay in the namespace of DataCase.
void PrintTo(const DataCase& c, std::ostream* os) {
    *os << c.file << ".dat: " << c.name;
}

class HtmlDataTest : public ::testing::TestWithParam<DataCase> {};

TEST_P(HtmlDataTest, WritesExpectedOutput) {
    const DataCase& c = GetParam();
    EXPECT_EQ(run(c, c.input), c.output) << c.file << ".dat, input:\n" << c.input;
}

TEST_P(HtmlDataTest, OutputReadsBackAsItself) {
    const DataCase& c = GetParam();
    if (!c.stable) {
        GTEST_SKIP() << "marked #not-stable";
    }
    // The expected output is used as input here, in the same context, so a second pass must change
    // nothing.
    EXPECT_EQ(run(c, c.output), c.output) << c.file << ".dat";
}

std::string case_name(const ::testing::TestParamInfo<DataCase>& info) {
    std::string name = info.param.file + "_" + info.param.name;
    // GoogleTest accepts only letters, digits and underscores here and needs unique names. "a b"
    // and "a-b" in one file would both end in "a_b" and clash.
    std::replace_if(
        name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, HtmlDataTest, ::testing::ValuesIn(all_cases()), case_name);

TEST(HtmlDataFiles, AreFoundAndWellFormed) {
    const std::vector<DataCase> cases = all_cases();
    // Guards against a data folder that yields few or no cases, which would leave the
    // parameterised tests with little to check.
    EXPECT_GT(cases.size(), 100u);
    for (const DataCase& c : cases) {
        // A case with both sides empty would pass without testing anything, for example when its
        // section directives are misspelled.
        EXPECT_FALSE(c.input.empty() && c.output.empty()) << c.file << ": " << c.name;
    }
}

}  // namespace
}  // namespace moxal::html
