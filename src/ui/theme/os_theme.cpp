/*
 * Answers the dark-mode question by reading a registry value on Windows or the printed output of a
 * system command elsewhere. The platform is chosen at compile time in detect_os_dark_mode, while
 * the command-based checks are built everywhere and simply find no answer where their command is
 * absent. Each call asks afresh and blocks the caller until the answer is there.
 */
#include "ui/theme/os_theme.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#ifdef Q_OS_WIN
#include <QSettings>
#endif

namespace moxal::ui {

namespace {

// Standard output of a command; empty when it cannot be started. The exit
// status is not looked at: only what the command printed counts.
QString command_output(const QString& program, const QStringList& args) {
    QProcess process;
    // Error output stays apart, so a message about a missing setting cannot be mistaken for the
    // answer.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, args, QIODevice::ReadOnly);
    if (!process.waitForStarted()) {
        return {};
    }
    // The default limit is 30 seconds; after that, whatever has been printed so far is used.
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

bool is_dark_mode_windows() {
#ifdef Q_OS_WIN
    const QSettings personalize(
        QStringLiteral(
            "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
        QSettings::NativeFormat);
    const QVariant value = personalize.value(QStringLiteral("AppsUseLightTheme"));
    bool ok = false;
    const int light = value.toInt(&ok);
    // A missing or non-numeric value also converts to 0, so without the two checks it would pass
    // for dark.
    return value.isValid() && ok && light == 0;
#else
    return false;
#endif
}

bool is_dark_mode_macos() {
    const QString out = command_output(
        QStringLiteral("defaults"),
        {QStringLiteral("read"), QStringLiteral("-g"), QStringLiteral("AppleInterfaceStyle")});
    return out.contains(QStringLiteral("Dark"));
}

bool is_dark_mode_linux() {
    const QString out =
        command_output(QStringLiteral("gsettings"),
                       {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"),
                        QStringLiteral("color-scheme")});
    // A printed 'prefer-dark' matches and 'default' does not.
    return out.toLower().contains(QStringLiteral("dark"));
}

bool detect_os_dark_mode() {
#if defined(Q_OS_WIN)
    return is_dark_mode_windows();
#elif defined(Q_OS_MACOS)
    return is_dark_mode_macos();
#elif defined(Q_OS_LINUX)
    return is_dark_mode_linux();
#else
    return false;
#endif
}

}  // namespace moxal::ui
