// A temporary home folder for preferences tests; HOME points at it while the
// object lives, so not even a store built with the default home touches the
// real one.
#pragma once

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/util/fs_utils.h"
#include "services/preferences.h"

namespace moxal::test {

class TempHome {
  public:
    TempHome() : saved_(std::getenv("HOME") ? std::getenv("HOME") : "") {
        setenv("HOME", dir_.path().c_str(), 1);
    }
    ~TempHome() { setenv("HOME", saved_.c_str(), 1); }
    QString path() const { return QString::fromStdString(dir_.path().string()); }
    std::filesystem::path fs_path() const { return dir_.path(); }
    std::filesystem::path prefs_file() const { return dir_.path() / ".moxal" / "prefs.json"; }

  private:
    fs_utils::TempDir dir_{"moxal-home-"};
    std::string saved_;
};

// Records every `changed` signal.
struct ChangeLog {
    std::vector<std::pair<QString, QJsonValue>> events;
    explicit ChangeLog(Preferences& prefs) {
        QObject::connect(&prefs, &Preferences::changed,
                         [this](const QString& key, const QJsonValue& value) {
                             events.emplace_back(key, value);
                         });
    }
};

}  // namespace moxal::test
