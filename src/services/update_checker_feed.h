// What the update checker reads from the maker's site: the base URL (from the
// environment or built in), the feed's location, the platform key, and the
// feed itself turned into an `UpdateInfo` or the reason why not. No network
// here; the checker fetches the body and hands it over.
#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QUrl>
#include <optional>

namespace moxal {

// A newer release (or one the running version must move to).
struct UpdateInfo {
    QString version;
    qint64 build = 0;
    QString min_supported;
    // Resolved against the base URL; empty when absent.
    QString notes_url;
    QString download_url;
    // The running version is older than `min_supported`.
    bool required = false;

    bool operator==(const UpdateInfo&) const = default;
};

// Addresses of the maker's documentation and update site.
struct AppConfig {
    static constexpr char DEFAULT_DOCS_BASE_URL[] = "https://moxal.app";
    static constexpr char SUPPORT_MAIL_URL[] = "mailto:support@moxal.app";
    static constexpr char BASE_URL_VARIABLE[] = "MOXAL_DEV_URL_BASE";

    // No trailing "/".
    QString docs_base_url;
    QString support_mail_url;

    // Built from `MOXAL_DEV_URL_BASE` as it is now.
    static AppConfig from_environment();
    // The program's configuration, read from the environment on first use.
    static const AppConfig& instance();
};

// The variable's value when set and not empty, else the built-in base;
// trailing "/" characters removed.
QString resolve_base_url(const QString& variable_value);

// The base, "/", then "updates/v1/moxal.json".
QString feed_location(const QString& base_url);

// "windows", "macos" or "linux" (every other system).
QString running_platform_key();

// An absolute http or https address with a host: the only kind the program
// hands to the desktop's default handler on behalf of the feed.
bool is_web_url(const QString& address);

// The feed must come over HTTPS; plain HTTP is accepted from the local
// machine only (a developer's feed behind MOXAL_DEV_URL_BASE).
bool is_allowed_feed_url(const QUrl& url);

// What the running program compares the feed against.
struct FeedContext {
    QString base_url;
    QString platform_key;
    QString current_version;
    qint64 current_build = 0;
};

// The outcome of reading one feed body.
struct FeedReading {
    std::optional<UpdateInfo> update;
    // The checker's last error: empty when the feed was read (newer or not).
    QString error;
    // Failed checks are logged; a feed without required fields is not.
    bool log = false;
};

inline constexpr char MISSING_FIELDS_ERROR[] = "Update manifest is missing required fields.";

// The text of a failed check: "Update check failed: " and the reason.
QString failed_check_error(const QString& reason);

// Parses the body (UTF-8 JSON) and compares it with the running version.
FeedReading read_update_feed(const QByteArray& body, const FeedContext& context);

}  // namespace moxal

Q_DECLARE_METATYPE(moxal::UpdateInfo)
