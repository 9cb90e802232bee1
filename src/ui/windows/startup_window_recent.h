// What a recent-project card shows, worked out from a stored recent entry and
// the project on disk. No widgets here, so the rules are testable on their own.
#pragma once

#include <QString>
#include <filesystem>
#include <optional>

#include "core/util/json_io.h"

namespace moxal::ui {

struct RecentCardData {
    QString name;
    QString path;
    QString last_opened;  // ISO 8601 local date-time, possibly empty
    QString engine_label;
};

std::filesystem::path to_fs_path(const QString& path);
QString from_fs_path(const std::filesystem::path& path);

// True when the path's final suffix is exactly ".moxalproj".
bool has_project_suffix(const QString& path);

// The project's project.json: from the folder, or from the package; an empty
// object for anything else and for every failure.
Json read_recent_project_record(const QString& path);

// "Project" for an empty generator type, the engine's label for a known key,
// else the value in title case.
QString recent_engine_label(const QString& generator_type);

// The modification time (of project.json inside a project folder, else of
// the path) as a local ISO date-time; `stored` when it cannot be read.
QString recent_last_opened(const QString& path, const QString& stored);

// "Mar 05, 2025 14:03" (C locale); empty for an empty or unparsable value.
QString format_last_opened(const QString& iso);

// The card's data, or nothing when the entry is not a ".moxalproj" path.
std::optional<RecentCardData> recent_card_data(const QString& path, const QString& stored_name,
                                               const QString& stored_last_opened);

}  // namespace moxal::ui
