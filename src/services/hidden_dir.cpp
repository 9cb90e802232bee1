// Creating the preferences folder and hiding it on Windows, where a leading
// dot does not hide a folder.
#include <QDir>

#include "core/util/error.h"
#include "services/preferences.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace moxal {

void set_hidden_windows(const QString& path) {
#ifdef Q_OS_WIN
    const auto* name = reinterpret_cast<LPCWSTR>(path.utf16());
    DWORD attributes = GetFileAttributesW(name);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return;
    }
    SetFileAttributesW(name, attributes | FILE_ATTRIBUTE_HIDDEN);
#else
    (void)path;
#endif
}

void ensure_hidden_dir(const QString& path) {
    if (!QDir().mkpath(path)) {
        throw FileError("Cannot create folder " + path.toStdString());
    }
    set_hidden_windows(path);
}

}  // namespace moxal
