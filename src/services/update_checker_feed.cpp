/*
 * Turns a feed body and the running program's details into an update, a plain "nothing newer" or
 * an error text. `read_update_feed` handles syntax and the top-level type, then `compare` extracts
 * the members through helpers that throw MalformedFeed on a wrong type. That exception is caught
 * in `read_update_feed`, so callers see only a FeedReading. The address helpers decide which URLs
 * may be fetched or opened and build the feed's location from the configured base.
 */
#include "services/update_checker_feed.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <cmath>

#include "services/update_checker_version.h"

namespace moxal {

namespace {

// Thrown while reading a feed whose members have the wrong types.
struct MalformedFeed {
    // Completes the sentence begun by `failed_check_error`, for example: "latest" is not an
    // object.
    QString reason;
};

QString quoted(const char* key) {
    return QLatin1Char('"') + QLatin1String(key) + QLatin1Char('"');
}

// Absent or null gives an empty object; any other non-object is malformed.
QJsonObject object_member(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) {
        return {};
    }
    if (!value.isObject()) {
        throw MalformedFeed{quoted(key) + QStringLiteral(" is not an object")};
    }
    return value.toObject();
}

// Absent and null give the fallback, but an empty string is returned as it is. A number is
// malformed, not converted.
QString text_member(const QJsonObject& object, const char* key, const QString& fallback = {}) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) {
        return fallback;
    }
    if (!value.isString()) {
        throw MalformedFeed{quoted(key) + QStringLiteral(" is not a text")};
    }
    return value.toString();
}

// JSON numbers are doubles; whole ones up to 2^53 are exact.
qint64 whole_member(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) {
        return 0;
    }
    constexpr double LIMIT = 9007199254740992.0;  // 2^53
    // NaN as the default makes a non-number fail the checks below as well. So 12 and 12.0 pass,
    // while 12.5 and the text "12" are malformed.
    const double number = value.toDouble(std::nan(""));
    if (!value.isDouble() || !std::isfinite(number) || std::floor(number) != number ||
        std::fabs(number) > LIMIT) {
        throw MalformedFeed{quoted(key) + QStringLiteral(" is not a whole number")};
    }
    return static_cast<qint64>(number);
}

// A relative address is resolved against the base and "/"; an absolute one
// is kept as written. Anything that is not a web address is dropped, since it
// would be handed to the desktop's default handler.
QString resolve_notes_url(const QString& notes, const QString& base_url) {
    if (notes.isEmpty()) {
        return {};
    }
    const QUrl url(notes);
    // The added "/" makes the base's last path segment count as a folder. With a base path of
    // "/docs", the address "notes.html" becomes "/docs/notes.html"; without the slash it would
    // replace "docs".
    const QString resolved =
        url.isRelative() ? QUrl(base_url + QLatin1Char('/')).resolved(url).toString() : notes;
    return is_web_url(resolved) ? resolved : QString();
}

FeedReading compare(const QJsonObject& feed, const FeedContext& context) {
    const QJsonObject latest = object_member(feed, "latest");
    UpdateInfo info;
    info.version = text_member(latest, "version");
    info.build = whole_member(latest, "build");
    // Without this member the minimum is "0.0.0", the lowest ordinary version, so the update isn't
    // marked as required.
    info.min_supported = text_member(latest, "min_supported", QStringLiteral("0.0.0"));
    info.notes_url = resolve_notes_url(text_member(feed, "notes_url"), context.base_url);
    const QJsonObject downloads = object_member(feed, "downloads");
    // The named byte array must outlive the call below, which receives only a pointer into it.
    const QByteArray platform = context.platform_key.toUtf8();
    // A platform without an entry gives an empty object and so an empty URL, which is reported as
    // missing fields.
    info.download_url = text_member(object_member(downloads, platform.constData()), "url");

    // A download address the program would not open counts as missing.
    if (info.version.isEmpty() || !is_web_url(info.download_url)) {
        return {std::nullopt, QString::fromLatin1(MISSING_FIELDS_ERROR), false};
    }
    const std::string current = context.current_version.toStdString();
    info.required = version_older(current, info.min_supported.toStdString());
    // `required` is decided separately from this: a running version below the minimum gets a
    // result even if the feed's latest version isn't newer.
    const bool newer_version = version_older(current, info.version.toStdString());
    // Builds count only when the version texts are identical. Running 1.4.0 build 12 against 1.4.0
    // build 15 is an update; a feed without a build reads as 0 and can't beat build 12.
    const bool newer_build =
        info.version == context.current_version && info.build > context.current_build;
    if (!info.required && !newer_version && !newer_build) {
        // No update, no error and no logging: the feed was read and the program is current.
        return {};
    }
    return {info, QString(), false};
}

}  // namespace

AppConfig AppConfig::from_environment() {
    return {resolve_base_url(qEnvironmentVariable(BASE_URL_VARIABLE)),
            QString::fromLatin1(SUPPORT_MAIL_URL)};
}

const AppConfig& AppConfig::instance() {
    // Initialized once, even with several threads calling, so later changes to the environment
    // variable have no effect here.
    static const AppConfig config = from_environment();
    return config;
}

QString resolve_base_url(const QString& variable_value) {
    QString base = variable_value.isEmpty() ? QString::fromLatin1(AppConfig::DEFAULT_DOCS_BASE_URL)
                                            : variable_value;
    // `feed_location` and `resolve_notes_url` add their own "/", so one left here would be
    // doubled.
    while (base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    return base;
}

QString feed_location(const QString& base_url) {
    return base_url + QStringLiteral("/updates/v1/moxal.json");
}

QString running_platform_key() {
#if defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#else
    return QStringLiteral("linux");
#endif
}

bool is_web_url(const QString& address) {
    // Strict parsing rejects malformed text that Qt's tolerant mode would repair, so the text that
    // was checked is the text that gets used.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http")) &&
           !url.host().isEmpty();
}

bool is_allowed_feed_url(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()) {
        return false;
    }
    if (scheme == QLatin1String("https")) {
        return true;
    }
    const QString host = url.host().toLower();
    // A host name other than "localhost" gives a null QHostAddress, which isn't loopback, so no
    // name lookup takes place. Numeric loopback addresses are accepted for both IPv4 and IPv6.
    return scheme == QLatin1String("http") &&
           (host == QLatin1String("localhost") || QHostAddress(host).isLoopback());
}

QString failed_check_error(const QString& reason) {
    return QStringLiteral("Update check failed: ") + reason;
}

FeedReading read_update_feed(const QByteArray& body, const FeedContext& context) {
    QJsonParseError parse_error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parse_error);
    if (parse_error.error != QJsonParseError::NoError) {
        return {std::nullopt,
                failed_check_error(QStringLiteral("invalid JSON (%1 at offset %2)")
                                       .arg(parse_error.errorString())
                                       .arg(parse_error.offset)),
                true};
    }
    // Valid JSON can also be an array at the top level, which has no members to read.
    if (!document.isObject()) {
        return {std::nullopt, failed_check_error(QStringLiteral("the feed is not a JSON object")),
                true};
    }
    try {
        return compare(document.object(), context);
    } catch (const MalformedFeed& malformed) {
        // Only type errors arrive here. They are logged as failures, unlike missing fields, which
        // `compare` returns with logging off.
        return {std::nullopt, failed_check_error(malformed.reason), true};
    }
}

}  // namespace moxal
