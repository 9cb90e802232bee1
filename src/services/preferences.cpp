/*
 * Keeps the user's settings as one JSON object that starts from the defaults and is overlaid with
 * the stored file on construction. A change through set or delete_key updates the object, writes
 * the whole file and then emits changed, so listeners run after the save; if the save throws, the
 * new value stays in memory and no signal goes out. The list of recent projects is an ordinary
 * value that takes the same path.
 */
#include "services/preferences.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <array>
#include <filesystem>

#include "core/util/error.h"
#include "core/util/fs_utils.h"
#include "services/qt_json.h"
#include "services/recent_projects.h"

namespace moxal {

namespace {

// The defaults in the order in which the file lists them.
const Json& defaults() {
    static const Json values = [] {
        Json d = Json::object();
        d["theme_mode"] = "system";
        d["native_controls"] = false;
        d["last_project_path"] = nullptr;
        d["recent_projects"] = Json::array();
        d["main_left_width"] = 260;
        d["main_right_width"] = 260;
        d["default_engine"] = "wordpress";
        d["default_save_dir"] = "";
        d["update_last_checked"] = nullptr;
        return d;
    }();
    return values;
}

std::filesystem::path to_path(const QString& path) {
    // Goes through UTF-16 because Windows would read a narrow string in the local code page and
    // garble other letters.
    return std::filesystem::path(path.toStdU16String());
}

// Default keys first, in table order; then the others as they came.
Json in_file_order(const Json& values) {
    Json ordered = Json::object();
    for (const auto& [key, value] : defaults().items()) {
        // A key removed by delete_key is not brought back into the file here.
        if (values.contains(key)) {
            ordered[key] = values[key];
        }
    }
    for (const auto& [key, value] : values.items()) {
        if (!defaults().contains(key)) {
            ordered[key] = value;
        }
    }
    return ordered;
}

}  // namespace

Preferences::Preferences(QObject* parent) : Preferences(QDir::homePath(), parent) {}

Preferences::Preferences(const QString& home_dir, QObject* parent)
    : QObject(parent), home_(home_dir), values_(defaults()) {
    // Needs values_ to hold the defaults already, because load only overlays them.
    load();
}

QString Preferences::prefs_dir() const {
    return QDir(home_).filePath(QStringLiteral(".moxal"));
}

QString Preferences::prefs_path() const {
    return QDir(prefs_dir()).filePath(QStringLiteral("prefs.json"));
}

void Preferences::load() {
    const QString legacy = QDir(home_).filePath(QStringLiteral(".moxal_prefs.json"));
    // An existing prefs.json wins and the older file is then left alone. The folder must be made
    // first, as a rename creates none.
    if (QFile::exists(legacy) && !QFile::exists(prefs_path())) {
        try {
            ensure_hidden_dir(prefs_dir());
            QFile::rename(legacy, prefs_path());
        } catch (const std::exception&) {
            // The older file stays where it is; it is tried again next time.
        }
    }
    if (!QFile::exists(prefs_path())) {
        return;
    }
    try {
        Json stored = read_json_file(to_path(prefs_path()));
        if (stored.is_object()) {
            // Replaces whole values key by key: a file with just main_left_width changes that
            // width and leaves the other defaults. Unknown keys are taken over too and survive the
            // next save.
            for (const auto& [key, value] : stored.items()) {
                values_[key] = value;
            }
        }
    } catch (const Error&) {
        // Unreadable or malformed: the defaults stay.
    }
}

void Preferences::save() {
    ensure_hidden_dir(prefs_dir());
    write_json_file(to_path(prefs_path()), in_file_order(values_));
}

QJsonValue Preferences::get(const QString& key) const {
    const std::string name = key.toStdString();
    if (values_.contains(name)) {
        return to_qjson(values_[name]);
    }
    // Reached after delete_key, so a deleted setting reads as its default again.
    if (defaults().contains(name)) {
        return to_qjson(defaults()[name]);
    }
    return QJsonValue(QJsonValue::Null);
}

void Preferences::set(const QString& key, const QJsonValue& value) {
    const std::string name = key.toStdString();
    Json next = to_json(value);
    // A missing key counts as null, so setting it to null neither writes the file nor emits a
    // signal.
    Json current = values_.contains(name) ? values_[name] : Json();
    if (current == next) {
        return;
    }
    values_[name] = std::move(next);
    save();
    emit changed(key, value);
}

void Preferences::delete_key(const QString& key) {
    const std::string name = key.toStdString();
    if (!values_.contains(name)) {
        return;
    }
    values_.erase(name);
    save();
    emit changed(key, QJsonValue(QJsonValue::Null));
}

QJsonArray Preferences::get_recent_projects() const {
    return to_qjson(_normalize_recent_projects(to_json(get(QStringLiteral("recent_projects")))))
        .toArray();
}

void Preferences::add_recent_project(const QString& path, int max_items) {
    if (path.isEmpty()) {
        return;
    }
    // Brings different spellings to one form, /p/../q to /q, since entries are compared by path
    // below.
    const QString normal = QDir::toNativeSeparators(QDir::cleanPath(path));
    if (!has_project_suffix(normal)) {
        return;
    }
    const QString name = path_last_component(normal);
    Json entry = Json::object();
    entry["path"] = normal.toStdString();
    entry["name"] = (name.isEmpty() ? normal : name).toStdString();
    entry["last_opened"] =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString();

    // The new entry goes first and its older double is skipped. With a limit of 3 and A, B, C
    // stored, opening B gives B, A, C, and opening D gives D, A, B.
    Json list = Json::array({entry});
    for (const Json& item :
         _normalize_recent_projects(to_json(get(QStringLiteral("recent_projects"))))) {
        if (item["path"] != entry["path"] && static_cast<int>(list.size()) < max_items) {
            list.push_back(item);
        }
    }
    // Matters for a limit of 0 or less, where even the new entry has to go.
    while (static_cast<int>(list.size()) > std::max(max_items, 0)) {
        list.erase(list.size() - 1);
    }
    set(QStringLiteral("recent_projects"), to_qjson(list));
    set(QStringLiteral("last_project_path"), normal);
}

}  // namespace moxal
