// Shared fixtures of the desktop tests: an application context over a
// preferences store in a temporary home folder, project packages and
// folders, and a helper that answers the next file dialog.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

#include "core/package/moxalproj_package.h"
#include "core/util/json_io.h"
#include "services/preferences.h"
#include "ui/application_context.h"
#include "ui/preferences_access.h"
#include "ui/resources/resource_paths.h"
#include "ui/theme/theme_controller.h"
#include "ui/windows/startup_window_recent.h"

namespace moxal::test {

// What a start window needs, with the appearance fixed (no OS query).
class TestContext : public ui::ApplicationContext {
  public:
    explicit TestContext(const QString& home, const QString& theme_mode = "light")
        : prefs_(std::make_unique<Preferences>(home)),
          controller_(std::make_unique<ui::ThemeController>(qApp)) {
        ui::set_pref_text(prefs_.get(), "theme_mode", theme_mode);
        controller_->set_os_dark_query([] { return false; });
        controller_->start(prefs_.get());
    }
    QString app_version() const override { return "1.1.0"; }
    int app_build() const override { return 0; }
    QIcon app_icon() const override { return QIcon(QString(ui::APP_ICON_PATH)); }
    QIcon app_icon_dark() const override { return QIcon(QString(ui::APP_ICON_DARK_PATH)); }
    QIcon project_icon() const override { return QIcon(QString(ui::MOXALPROJ_ICON_PATH)); }
    ui::ThemeController* theme_controller() const override { return controller_.get(); }
    Preferences* prefs() const override { return prefs_.get(); }

  private:
    std::unique_ptr<Preferences> prefs_;
    std::unique_ptr<ui::ThemeController> controller_;
};

// A project folder with a project.json holding `name` and `engine`.
inline QString make_project_folder(const QString& path, const QString& name,
                                   const QString& engine) {
    QDir().mkpath(path + "/input");
    Json record = Json::object();
    record["name"] = name.toStdString();
    record["generatorType"] = engine.toStdString();
    write_json_file(ui::to_fs_path(path + "/project.json"), record);
    return path;
}

// A package written from a scratch folder holding such a project.json.
inline QString make_package(const QString& dir, const QString& file_name, const QString& name,
                            const QString& engine) {
    QTemporaryDir scratch;
    make_project_folder(scratch.path() + "/p", name, engine);
    QString target = dir + "/" + file_name;
    package::write_moxalproj_package(ui::to_fs_path(scratch.path() + "/p"), ui::to_fs_path(target));
    return target;
}

inline void write_text(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

// Stores the recent list as given (objects with path, name, last_opened).
inline void store_recent(Preferences* prefs, const QList<QJsonObject>& entries) {
    QJsonArray list;
    for (const QJsonObject& entry : entries) {
        list.append(entry);
    }
    prefs->set("recent_projects", list);
}

inline QJsonObject recent(const QString& path, const QString& name = {},
                          const QString& last_opened = {}) {
    return {{"path", path}, {"name", name}, {"last_opened", last_opened}};
}

// Answers the next file dialogs in turn: each handler gets the dialog once
// it is the active modal window, and must accept or reject it.
class DialogAnswers {
  public:
    explicit DialogAnswers(QList<std::function<void(QFileDialog*)>> handlers)
        : handlers_(std::move(handlers)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(10);
    }
    int answered() const { return answered_; }
    QStringList titles() const { return titles_; }

  private:
    void poll() {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == last_ || handlers_.isEmpty() || !dialog->isVisible()) {
            return;
        }
        last_ = dialog;
        titles_ << dialog->windowTitle();
        ++answered_;
        handlers_.takeFirst()(dialog);
        // A dialog that refused the answer would block the test forever.
        QTimer::singleShot(3000, dialog, [dialog] {
            if (dialog->isVisible()) {
                static_cast<QDialog*>(dialog)->reject();
            }
        });
    }

    QList<std::function<void(QFileDialog*)>> handlers_;
    QPointer<QFileDialog> last_;
    QStringList titles_;
    int answered_ = 0;
    QTimer timer_;
};

inline std::function<void(QFileDialog*)> choose_file(const QString& path) {
    return [path](QFileDialog* dialog) {
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
    };
}

inline std::function<void(QFileDialog*)> choose_folder(const QString& path) {
    return [path](QFileDialog* dialog) {
        dialog->setDirectory(path);
        static_cast<QDialog*>(dialog)->accept();
    };
}

inline std::function<void(QFileDialog*)> cancel() {
    return [](QFileDialog* dialog) { dialog->reject(); };
}

}  // namespace moxal::test
