// Which of Pelican's own templates a section's pages stand in for: a folder
// entry can ask for all of them (`useForAllSections`), for the article
// templates (`pelicanTarget: "article"`), or name them (`include`, minus
// `exclude`).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/util/json_io.h"

namespace moxal {

// The template files ("index.html", ...) that the section's list page
// (`kind` "list") or single page ("single") is written to, each once, in the
// order asked for; empty when the entry asks for none.
std::vector<std::string> pelican_section_targets(const Json* entry, std::string_view kind);

}  // namespace moxal
