// Which template parts the theme's header and footer include: the scaffold's
// standard ones, the sidebar when the manifest switches the widget area on,
// and the nav or footer parts that hold a menu when a page exposes the
// navigation.
#pragma once

#include <string>
#include <vector>

namespace moxal {

struct Manifest;
class PartialRegister;

namespace wordpress {

// After the scaffold layout: the standard names, then the sidebar and the
// menu parts not already among them.
std::vector<std::string> scaffold_includes(std::vector<std::string> standard,
                                           const Manifest& manifest,
                                           const PartialRegister& partials);
// After the fallback header and footer exist: the sidebar and menu parts
// again, so that fallbacks get them too.
std::vector<std::string> late_includes(const Manifest& manifest, const PartialRegister& partials);

}  // namespace wordpress
}  // namespace moxal
