// The theme's description for its user: the read-me with the conversion
// notes and the external addresses and site routes to review, the thumbnail
// from the manifest's screenshot, and the removal of the conversion's marker
// attributes from the finished templates.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace moxal {
struct Manifest;
}

namespace moxal::publii {

// The exporter's warnings, then the sidebar note when the source supplied a
// sidebar partial; each note once.
std::vector<std::string> conversion_notes(const std::vector<std::string>& warnings,
                                          const std::set<std::string>& written_partials);

// Addresses with a scheme or protocol-relative, in the theme's scripts,
// stylesheets, templates and JSON files (each once, in path order).
std::vector<std::string> external_urls(const std::filesystem::path& theme_root);
// The site routes the templates link to (each once, in path order).
std::vector<std::string> internal_routes(const std::filesystem::path& theme_root);
// The route of one href value; empty when it is not a site route.
std::string href_route(const std::string& href);

std::string readme_text(const std::string& theme_name, const std::vector<std::string>& notes,
                        const std::vector<std::string>& urls,
                        const std::vector<std::string>& routes);
// Appends a note to README.md unless the file is missing or holds it already.
void append_readme_note(const std::filesystem::path& theme_root, const std::string& note);

// Copies the manifest's screenshot over `thumbnail.png` when it is a 400 by
// 300 PNG; otherwise notes in the read-me why it was not.
void copy_screenshot(const std::filesystem::path& theme_root, const Manifest& manifest,
                     const std::filesystem::path& source_root);

// Removes every `data-moxal-*` attribute from the root templates and the
// partials.
void strip_markers(const std::filesystem::path& theme_root);

}  // namespace moxal::publii
