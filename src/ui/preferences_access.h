// The UI's typed view of the preferences store: text and flag values, the
// recent-project list and change notifications. Every window goes through
// these, so the store's value type appears in one place only. A null store
// reads as empty and ignores writes.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

namespace moxal {
class Preferences;
}

namespace moxal::ui {

struct RecentEntry {
    QString path;
    QString name;
    QString last_opened;
};

// The value when it is a JSON text, else empty.
QString pref_text(const Preferences* prefs, const char* key);
// JSON truth of the value (false when absent).
bool pref_bool(const Preferences* prefs, const char* key);
void set_pref_text(Preferences* prefs, const char* key, const QString& value);
void set_pref_bool(Preferences* prefs, const char* key, bool value);

// The normalised recent list, most recent first.
QList<RecentEntry> recent_projects(const Preferences* prefs);

// Calls `on_change` with the key after every change of the store, for as
// long as `context` lives.
void connect_pref_changed(Preferences* prefs, QObject* context,
                          std::function<void(const QString&)> on_change);

}  // namespace moxal::ui
