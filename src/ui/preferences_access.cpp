/*
 * Converts between the store's JSON values and plain Qt types for callers that name a preference
 * by a Latin-1 key. Reads never report a wrong type: they fall back to an empty or converted
 * value, so a caller cannot tell a malformed entry from a missing one. Changes travel the other
 * way, through a signal connection tied to the caller's context object.
 */
#include "ui/preferences_access.h"

#include <QJsonArray>
#include <QJsonObject>

#include "services/preferences.h"

namespace moxal::ui {

QString pref_text(const Preferences* prefs, const char* key) {
    if (!prefs) {
        return {};
    }
    const QJsonValue value = prefs->get(QString::fromLatin1(key));
    return value.isString() ? value.toString() : QString();
}

bool pref_bool(const Preferences* prefs, const char* key) {
    if (!prefs) {
        return false;
    }
    const QJsonValue value = prefs->get(QString::fromLatin1(key));
    // Only emptiness counts for a text, so "false" and "0" both read as true, while the number 0
    // reads as false.
    switch (value.type()) {
        case QJsonValue::Bool:
            return value.toBool();
        case QJsonValue::Double:
            return value.toDouble() != 0.0;
        case QJsonValue::String:
            return !value.toString().isEmpty();
        case QJsonValue::Array:
            return !value.toArray().isEmpty();
        case QJsonValue::Object:
            return !value.toObject().isEmpty();
        default:
            return false;
    }
}

void set_pref_text(Preferences* prefs, const char* key, const QString& value) {
    if (prefs) {
        prefs->set(QString::fromLatin1(key), value);
    }
}

void set_pref_bool(Preferences* prefs, const char* key, bool value) {
    if (prefs) {
        prefs->set(QString::fromLatin1(key), value);
    }
}

QList<RecentEntry> recent_projects(const Preferences* prefs) {
    QList<RecentEntry> entries;
    if (!prefs) {
        return entries;
    }
    const QJsonArray list = prefs->get_recent_projects();
    for (const auto& value : list) {
        // An element that is not an object turns into an empty one and still adds an entry with
        // three empty texts, so the result is as long as the stored list.
        const QJsonObject entry = value.toObject();
        entries.append({entry.value(QStringLiteral("path")).toString(),
                        entry.value(QStringLiteral("name")).toString(),
                        entry.value(QStringLiteral("last_opened")).toString()});
    }
    return entries;
}

void connect_pref_changed(Preferences* prefs, QObject* context,
                          std::function<void(const QString&)> on_change) {
    if (!prefs) {
        return;
    }
    // Passing the context as receiver makes Qt drop the connection when it is destroyed, so the
    // callback may capture it.
    QObject::connect(prefs, &Preferences::changed, context,
                     [on_change = std::move(on_change)](const QString& key) { on_change(key); });
}

}  // namespace moxal::ui
