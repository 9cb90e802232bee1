// PROJECT on the command line: a project folder, used in place, or a project
// package, unpacked into a temporary folder for the command and written back
// (atomically) when the command changed it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "core/util/fs_utils.h"
#include "core/util/json_io.h"

namespace moxal::cli {

class ProjectAccess {
  public:
    // Throws moxal::Error for a path that is neither a folder nor a package,
    // and the package's own errors.
    explicit ProjectAccess(const std::filesystem::path& argument);

    // The folder to work in (the temporary copy for a package).
    const std::filesystem::path& dir() const { return dir_; }
    bool is_package() const { return temp_ != nullptr; }
    const std::filesystem::path& package_file() const { return package_; }

    // project.json as an object (empty when missing or unreadable).
    Json project_record() const;
    std::filesystem::path manifest_path() const { return dir_ / "manifest.json"; }
    // manifest.json; an empty object when there is none. A file that is not a
    // JSON object throws moxal::Error: the command must not overwrite it.
    Json manifest() const;
    // A project.json path value (inputPath) as a folder. For a package a
    // relative value always stays inside the working copy: the folder that
    // holds a temporary copy says nothing about the project.
    std::filesystem::path resolve(const std::string& value) const;
    // The input folder joined with the manifest's inputRoot.
    std::filesystem::path source_root(const Json& manifest) const;

    // For a package: rewrites it from the working folder. Nothing for a folder.
    void save() const;

  private:
    std::filesystem::path dir_;
    std::filesystem::path package_;
    std::unique_ptr<fs_utils::TempDir> temp_;
};

// True for an existing file that is meant as a project package: named
// ".moxalproj" or starting with the package magic, damaged or not.
bool is_package_argument(const std::filesystem::path& path);

// Where a package's outputPath points: a relative (or empty) value is taken
// in the folder that holds the package, "~" is the home folder, an absolute
// path stays.
std::filesystem::path output_beside_package(const std::filesystem::path& package_file,
                                            const std::string& output_value);

}  // namespace moxal::cli
