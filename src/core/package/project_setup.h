// Shared rules for new projects and for recognising a project on disk, used by
// the start window, the main window and the command-line tool.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace moxal {

// The manifest engine id of a generator key ("hugo" → "hugo.v0_146_plus");
// another non-empty key trimmed and lower-cased; an empty one "wordpress".
std::string _manifest_engine_for_generator(std::string_view generator);

// Creates "input" and "output" in `project_dir` and writes the default
// project.json and manifest.json when they are missing; existing files are
// never overwritten. `project_name` empty means the folder's stem, then
// "Untitled". `default_engine` is the "default_engine" preference when the
// caller has a preferences store (nullopt without one).
void _create_blank_project(const std::filesystem::path& project_dir, std::string_view project_name,
                           const std::optional<std::string>& default_engine);

// Writes a blank project as a package at `target`, named after the target's
// stem unless `project_name` is given. On any failure `notify` receives
// "Could not create project package: " and the error's text, and the result
// is false.
using Notify = std::function<void(const std::string&)>;
bool _create_new_project_package(const std::filesystem::path& target,
                                 const std::optional<std::string>& default_engine,
                                 const Notify& notify = {}, std::string_view project_name = {});

// A folder named "*.moxalproj", or a "*.moxalproj" file that passes the
// package test, comes back unchanged; anything else (missing paths included)
// is not a project.
std::optional<std::filesystem::path> _resolve_project_path(const std::filesystem::path& path);

}  // namespace moxal
