// The pagination partial driven by Publii's `@pagination` data: a static
// control of the source (previous and next buttons, page numbers) whose parts
// carry `data-moxal-pagination` markers becomes one that links to the pages
// Publii renders. A partial without markers gets page links in its own markup
// (wrapper, list, item and link classes).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace moxal::publii {

// The rendered partial, or nullopt when it stays as it is (already uses
// `@pagination`, or has neither markers nor links).
std::optional<std::string> render_pagination(const std::string& text);

// `partials/pagination.hbs`, when present.
void complete_pagination_partial(const std::filesystem::path& partials_dir);

}  // namespace moxal::publii
