/*
 * Turns whatever is stored as the recent-project list into uniform entries, dropping items it
 * can't use instead of failing. The path helpers work on the text alone and never touch the disk,
 * so projects that no longer exist keep their entries.
 */
#include "services/recent_projects.h"

#include <QStringList>

namespace moxal {

namespace {

// A backslash separates only on Windows; elsewhere it is an ordinary character in a file name.
bool is_separator(QChar c) {
#ifdef Q_OS_WIN
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
#else
    return c == QLatin1Char('/');
#endif
}

// A missing key and a value that isn't a string both give "", so a damaged entry never throws
// here.
std::string text_of(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

Json entry(const QString& path, const QString& name, const QString& last_opened) {
    Json item = Json::object();
    item["path"] = path.toStdString();
    item["name"] = name.toStdString();
    item["last_opened"] = last_opened.toStdString();
    return item;
}

QString name_or_path(const QString& path) {
    QString name = path_last_component(path);
    return name.isEmpty() ? path : name;
}

}  // namespace

// Scans backwards twice: first past trailing separators, then to the separator before the name.
// For "a/b/" the end moves from 4 to 3 and the start stops at 2, giving "b". A path of separators
// only gives "", and so does a last component of ".".
QString path_last_component(const QString& path) {
    qsizetype end = path.size();
    while (end > 0 && is_separator(path[end - 1])) {
        --end;
    }
    qsizetype start = end;
    while (start > 0 && !is_separator(path[start - 1])) {
        --start;
    }
    QString name = path.mid(start, end - start);
    return name == QLatin1String(".") ? QString() : name;
}

QString path_final_suffix(const QString& path) {
    QString name = path_last_component(path);
    qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Covers no dot (-1), a leading dot (0) and a trailing dot. In "a.b.moxalproj" the last dot is
    // at 3, so the suffix is ".moxalproj".
    if (dot <= 0 || dot == name.size() - 1) {
        return {};
    }
    return name.mid(dot);
}

// The comparison is case-sensitive: ".MOXALPROJ" doesn't qualify.
bool has_project_suffix(const QString& path) {
    return path_final_suffix(path) == QLatin1String(".moxalproj");
}

Json _normalize_recent_projects(const Json& stored) {
    Json list = Json::array();
    if (!stored.is_array()) {
        return list;
    }
    for (const Json& item : stored) {
        // A bare path string is accepted too: "work/plant.moxalproj" gets the name
        // "plant.moxalproj" and an empty time.
        if (item.is_string()) {
            QString path = QString::fromStdString(item.get<std::string>());
            if (has_project_suffix(path)) {
                list.push_back(entry(path, name_or_path(path), QString()));
            }
        } else if (item.is_object()) {
            QString path = QString::fromStdString(text_of(item, "path"));
            if (path.isEmpty() || !has_project_suffix(path)) {
                continue;
            }
            QString name = QString::fromStdString(text_of(item, "name"));
            // A stored name wins over the file name, so a custom title is kept.
            list.push_back(entry(path, name.isEmpty() ? name_or_path(path) : name,
                                 QString::fromStdString(text_of(item, "last_opened"))));
        }
    }
    return list;
}

}  // namespace moxal
