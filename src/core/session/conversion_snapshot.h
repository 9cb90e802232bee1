// A conversion reads a copy of the project, not the folders the window edits:
// the template folder and manifest.json are copied into a folder of their
// own first, so that edits, a project switch or a removed working folder
// cannot change what a running conversion sees. The theme is still written
// to the project's output folder.
#pragma once

#include <filesystem>

#include "core/session/project_session.h"

namespace moxal::session {

// Copies the plan's template folder to `folder`/input and its manifest to
// `folder`/manifest.json and returns the plan pointing at the copies (output
// folder and name unchanged). Throws moxal::Error subclasses when copying
// fails.
ConversionPlan snapshot_for_conversion(const ConversionPlan& plan,
                                       const std::filesystem::path& folder);

}  // namespace moxal::session
