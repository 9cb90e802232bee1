// Names the Astro back-end derives from the template's names: component
// names of partials, variables and constants of content collections, titles
// made from slugs, and the relative import paths between generated files.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace moxal::astro {

// "site-header" → "SiteHeader"; "Partial" when nothing is left.
std::string component_name(std::string_view partial_name);

// The variable a page keeps a collection's entries in: "case-studies" →
// "caseStudiesItems"; "items" when nothing is left.
std::string collection_variable(std::string_view section);

// The constant of a collection in the content configuration: "FAQ" →
// "faqCollection"; "itemsCollection" when nothing is left.
std::string collection_constant(std::string_view section);

// The name of a content collection: the section name lower-cased, so that the
// content configuration (whose keys are lower-cased section names) and the
// pages that read a collection agree whatever the folder's case.
std::string collection_key(std::string_view section);

// "case_studies--2025" → "Case Studies 2025": runs of "-" or "_" become one
// space, the ends are trimmed and every word's first character upper-cased.
std::string title_from_slug(std::string_view slug);

// The value trimmed and stripped of leading and trailing "/".
std::string trim_slashes(std::string_view value);

// The path from file `from` to file `to` as an import specifier: relative to
// `from`'s folder, "/"-separated, "./" in front unless it begins with ".".
std::string relative_import_path(const std::filesystem::path& from,
                                 const std::filesystem::path& to);

}  // namespace moxal::astro
