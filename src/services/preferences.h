// The program's one persistent key/value store: a JSON object in
// ".moxal/prefs.json" in the user's home folder, rewritten on every effective
// change and announced with `changed` once the file is written.
#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QObject>
#include <QString>

#include "core/util/json_io.h"

namespace moxal {

class Preferences : public QObject {
    Q_OBJECT

  public:
    // The store of the user's home folder.
    explicit Preferences(QObject* parent = nullptr);
    // The store under another home folder (tests, portable setups).
    explicit Preferences(const QString& home_dir, QObject* parent = nullptr);

    // Migrates the older file once, then overlays the file on the defaults.
    // A missing, unreadable or malformed file leaves the defaults, silently.
    void load();
    // Writes the whole mapping. Throws moxal::FileError when the folder or the
    // file cannot be written.
    void save();

    // The stored value (even null), else the key's default, else null.
    QJsonValue get(const QString& key) const;
    // Stores, saves and signals, unless the stored value is already equal.
    void set(const QString& key, const QJsonValue& value);
    // Removes the key (its default shows again), saves and signals null.
    // Named so because `delete` is taken by the language.
    void delete_key(const QString& key);

    // Entries {"path", "name", "last_opened"}, most recent first; only
    // ".moxalproj" paths. The stored value is not rewritten.
    QJsonArray get_recent_projects() const;
    // Puts the project first in the recent list (at most `max_items` long)
    // and makes it the "last_project_path". Other paths are ignored.
    void add_recent_project(const QString& path, int max_items = 8);

    QString prefs_dir() const;
    QString prefs_path() const;

  signals:
    void changed(const QString& key, const QJsonValue& value);

  private:
    QString home_;
    Json values_;
};

// Creates the folder with its parents (throws moxal::FileError on failure)
// and marks it hidden on Windows.
void ensure_hidden_dir(const QString& path);
// Adds the hidden attribute on Windows; does nothing elsewhere. Failures are
// ignored.
void set_hidden_windows(const QString& path);

}  // namespace moxal
