// A temporary project for convert_project: the input template, a manifest and
// a theme folder path, with the test doubles of test_engine.h.
#pragma once

#include <gtest/gtest.h>

#include "core/log/logger.h"
#include "core/util/fs_utils.h"
#include "core/util/json_io.h"
#include "test_engine.h"

namespace moxal::test {

class PipelineTest : public ::testing::Test {
  protected:
    std::filesystem::path input() const { return temp_.path() / "input"; }
    std::filesystem::path theme() const { return temp_.path() / "output" / "my-theme"; }
    std::filesystem::path manifest_path() const { return temp_.path() / "manifest.json"; }

    void file(const std::string& relative, const std::string& text) {
        fs_utils::write_text_file(input() / relative, text);
    }
    void manifest_json(const Json& data) { write_json_file(manifest_path(), data); }
    void manifest(const std::string& text) { fs_utils::write_text_file(manifest_path(), text); }

    // Runs the whole pipeline; the project name defaults to "My Theme".
    void run(Rig& rig, const std::string& project_name = "My Theme") {
        rig.converter.convert_project(input(), theme(), manifest_path(), project_name);
    }
    // Runs it and answers the error text ("" when it succeeded).
    std::string run_error(Rig& rig) {
        try {
            run(rig);
        } catch (const Error& e) {
            return e.what();
        }
        return "";
    }

    // A page with a head, nav and footer partials around a main element.
    static std::string page(const std::string& main, const std::string& nav = "Nav",
                            const std::string& extra_partials = "") {
        return "<!DOCTYPE html>\n<html><head data-moxal-partial=\"head\"><title>T</title></head>"
               "<body><nav data-moxal-partial=\"nav\">" +
               nav + "</nav>" + extra_partials + "<main>" + main +
               "</main><footer data-moxal-partial=\"footer\">F</footer></body></html>";
    }

  private:
    fs_utils::TempDir temp_{"moxal-pipeline-"};
};

}  // namespace moxal::test
