/*
 * Combines a stored recent entry with what the disk says about the project. recent_card_data
 * leads: it filters by suffix, reads the project record once for name and engine, and takes the
 * time from the file system. What the disk cannot supply falls back to the stored value or a
 * generic label, so a vanished project still gets a card. format_last_opened separately turns the
 * ISO text into display text.
 */
#include "ui/windows/startup_window_recent.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include "core/engine_keys.h"
#include "core/package/moxalproj_package.h"

namespace moxal::ui {

namespace fs = std::filesystem;

fs::path to_fs_path(const QString& path) {
    return fs::path(path.toStdU16String());
}

QString from_fs_path(const fs::path& path) {
    return QString::fromStdU16String(path.u16string());
}

bool has_project_suffix(const QString& path) {
    // The match is case-sensitive, and a file named just ".moxalproj" does not pass, because a
    // leading dot starts no extension.
    return to_fs_path(path).extension() == ".moxalproj";
}

Json read_recent_project_record(const QString& path) {
    try {
        const fs::path p = to_fs_path(path);
        std::error_code ec;
        // With an error code, a failed query yields false instead of throwing. A folder is read
        // whatever its suffix; a file needs the right one.
        if (fs::is_directory(p, ec)) {
            return read_json_object_or_empty(p / "project.json");
        }
        if (fs::is_regular_file(p, ec) && p.extension() == ".moxalproj") {
            Json record = package::read_packaged_project_json(p);
            return record.is_object() ? record : Json::object();
        }
    } catch (const std::exception&) {
        // A damaged package or an unreadable file: the card falls back to
        // the stored name and the generic label.
    }
    return Json::object();
}

QString recent_engine_label(const QString& generator_type) {
    const QString key = generator_type.trimmed().toLower();
    if (key.isEmpty()) {
        return QStringLiteral("Project");
    }
    const std::string utf8 = key.toStdString();
    if (const EngineInfo* info = find_engine(utf8)) {
        return QString::fromUtf8(info->label.data(), static_cast<qsizetype>(info->label.size()));
    }
    return QString::fromStdString(title_case(utf8));
}

QString recent_last_opened(const QString& path, const QString& stored) {
    QFileInfo target(path);
    // A folder's own time does not change when a file inside it is edited in place, so
    // project.json's time is preferred when it exists.
    const QFileInfo record(QDir(path).filePath(QStringLiteral("project.json")));
    if (target.isDir() && record.isFile()) {
        target = record;
    }
    const QDateTime modified = target.exists() ? target.lastModified() : QDateTime();
    if (!modified.isValid()) {
        return stored;
    }
    // No zone offset is written, so format_last_opened reads the text back as local time.
    return modified.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QString format_last_opened(const QString& iso) {
    const QString text = iso.trimmed();
    if (text.isEmpty()) {
        return {};
    }
    QDateTime when = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!when.isValid()) {
        when = QDateTime::fromString(text, Qt::ISODate);
    }
    if (!when.isValid()) {
        return {};
    }
    // The C locale keeps month names English whatever the user's language.
    return QLocale::c().toString(when, QStringLiteral("MMM dd, yyyy HH:mm"));
}

std::optional<RecentCardData> recent_card_data(const QString& path, const QString& stored_name,
                                               const QString& stored_last_opened) {
    if (!has_project_suffix(path)) {
        return std::nullopt;
    }
    const Json record = read_recent_project_record(path);
    RecentCardData data;
    data.path = path;
    data.name = QString::fromStdString(json_string(record, "name")).trimmed();
    if (data.name.isEmpty()) {
        data.name = stored_name;
    }
    data.engine_label =
        recent_engine_label(QString::fromStdString(json_string(record, "generatorType")));
    data.last_opened = recent_last_opened(path, stored_last_opened);
    return data;
}

}  // namespace moxal::ui
