// Rendering a WordPress theme through a real WordPress: a throwaway site in
// the verify work folder (the installed WordPress tree hard-linked or copied,
// never written), a private MariaDB server, the theme activated, the sample
// content written, PHP's built-in server on a free port, and every page
// saved as a built page. Both servers end before the call returns.
#pragma once

#include <filesystem>
#include <string>

#include "core/verify/site_builder.h"

namespace moxal::verify {

// Where scripts/install-engines.sh puts WordPress.
std::filesystem::path wordpress_tree();

// What is missing for a render on this machine ("" when nothing is).
std::string wordpress_render_missing();

// Renders into request.work_dir / "rendered" and fills the build's output
// folder, render problems, served paths and notes; a site that cannot be set
// up adds build problems.
void render_wordpress_site(const SiteRequest& request, SiteBuild& build);

}  // namespace moxal::verify
