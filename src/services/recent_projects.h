// The recent-project list of the preferences: its normal form and the path
// rules it applies.
#pragma once

#include <QString>

#include "core/util/json_io.h"

namespace moxal {

// The last component of a path, trailing separators ignored ("" for none).
QString path_last_component(const QString& path);
// The final suffix of the last component: ".moxalproj" for "a/b.moxalproj",
// "" for ".moxalproj" alone or "b." (a leading dot starts no suffix).
QString path_final_suffix(const QString& path);
bool has_project_suffix(const QString& path);

// Entries {"path", "name", "last_opened"} for the stored value: objects with a
// path and texts, each kept only with the exact ".moxalproj" suffix; order
// and duplicates unchanged.
Json _normalize_recent_projects(const Json& stored);

}  // namespace moxal
