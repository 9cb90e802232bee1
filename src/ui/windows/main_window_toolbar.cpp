// The six toolbar buttons with their tinted icons, and the project-name
// field of the custom title bar.
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "ui/application_context.h"
#include "ui/resources/resource_paths.h"
#include "ui/theme/theme_controller.h"
#include "ui/widgets/custom_title_bar.h"
#include "ui/windows/main_window.h"

namespace moxal::ui {

namespace {

#if defined(Q_OS_MACOS) || defined(Q_OS_LINUX)
// On macOS and Linux this makes create_project_name_field() return before it builds the field, and
// _set_project_name_field() then has nothing to update.
constexpr bool NAME_FIELD_ALLOWED = false;
#else
constexpr bool NAME_FIELD_ALLOWED = true;
#endif

const QColor REST_TINT(QStringLiteral("#9AA0A6"));
const QColor ACCENT_TINT(QStringLiteral("#0B63F3"));

// One row serves both the creation of a button and every later icon reload. The key links the two
// through title_buttons_, so it has to be unique.
struct ButtonSpec {
    const char* key;
    const char* tooltip;
    const char* icon;  // file name before "_{mode}.svg"
    void (MainWindow::*command)();
};

// The buttons are added to their bar in this order.
const ButtonSpec BUTTONS[] = {
    {"new", "New Project", "new", &MainWindow::onNewProject},
    {"open", "Open Project", "folder", &MainWindow::onOpenProject},
    {"save", "Save Project", "save", &MainWindow::onSaveProject},
    {"convert", "Convert Theme", "cog", &MainWindow::onConvertTheme},
    {"darkmode", "Toggle Dark Mode", "darkmode", &MainWindow::onToggleDarkMode},
    {"settings", "Settings", "sliders", &MainWindow::onPreferences},
};

// Every pixel takes the colour; its alpha stays. An empty pixmap stays empty.
QPixmap tinted(const QPixmap& source, const QColor& color) {
    // A painter cannot be opened on a pixmap without pixels, so an empty source goes back before
    // one is created.
    if (source.isNull()) {
        return source;
    }
    QPixmap out(source.size());
    // size() counts device pixels, so the copy needs the same ratio for the drawing to map one to
    // one. A 40 by 40 source at ratio 2 covers 20 by 20 logical units; without the ratio it would
    // fill only a quarter of the copy.
    out.setDevicePixelRatio(source.devicePixelRatio());
    // A new pixmap has undefined contents, and leftover alpha would be tinted along with the icon.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.drawPixmap(0, 0, source);
    // SourceIn keeps the fill only where the icon already drawn has alpha, in proportion to it, so
    // soft edges stay soft. The icon must therefore be painted before this mode is set.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(out.rect(), color);
    return out;
}

int toolbar_icon_size(const QWidget* widget) {
    const int size = widget->style()->pixelMetric(QStyle::PM_ToolBarIconSize, nullptr, widget);
    return size > 0 ? size : 20;
}

// For example, "folder" with dark set asks for "folder_dark.svg".
QString icon_file(const char* name, bool dark) {
    return ui_icon_path(
        QStringLiteral("%1_%2.svg")
            .arg(QLatin1String(name), dark ? QLatin1String("dark") : QLatin1String("light")));
}

}  // namespace

// Grey marks only the resting, unchecked state; hovered, selected and checked states use the
// accent. No disabled pixmap is supplied, which leaves that look to Qt.
QIcon MainWindow::_build_toolbar_icon(const QString& file, int size) {
    const QIcon source(file);
    const QSize box(size, size);
    QIcon icon;
    icon.addPixmap(tinted(source.pixmap(box, QIcon::Normal, QIcon::Off), REST_TINT), QIcon::Normal,
                   QIcon::Off);
    const QPixmap hovered = tinted(source.pixmap(box, QIcon::Active, QIcon::Off), ACCENT_TINT);
    icon.addPixmap(hovered, QIcon::Active, QIcon::Off);
    icon.addPixmap(hovered, QIcon::Selected, QIcon::Off);
    const QPixmap on = tinted(source.pixmap(box, QIcon::Normal, QIcon::On), ACCENT_TINT);
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Selected}) {
        icon.addPixmap(on, mode, QIcon::On);
    }
    return icon;
}

void MainWindow::_createTitleBarActions() {
    const int size = toolbar_icon_size(this);
    for (const ButtonSpec& spec : BUTTONS) {
        auto* button = new QToolButton(this);
        const QString key = QString::fromLatin1(spec.key);
        button->setObjectName(QStringLiteral("TitleAction_") + key);
        button->setAutoRaise(true);
        button->setCursor(Qt::ArrowCursor);
        button->setProperty("titleAction", true);
        button->setToolTip(QString::fromLatin1(spec.tooltip));
        // The minimum is 34 by 28, which a 20 pixel icon meets exactly; a 24 pixel icon gives 38
        // by 32.
        button->setFixedSize(std::max(34, size + 14), std::max(28, size + 8));
        button->setIconSize(QSize(size, size));
        connect(button, &QToolButton::clicked, this, spec.command);
        title_buttons_.insert(key, button);

        // A toolbar row takes all the buttons. Without one, a native frame puts them all on the
        // left, while the custom frame splits them: new, open and save on the left, the others on
        // the right.
        const bool first_three = key == "new" || key == "open" || key == "save";
        if (toolbar_row_) {
            toolbar_row_->addWidget(button);
        } else if (first_three || use_native_frame_) {
            title_bar_->add_left_widget(button);
        } else {
            title_bar_->add_right_widget(button);
        }
    }
    // Must follow the loop, because the reload finds the buttons through title_buttons_.
    reload_toolbar_icons(is_dark());
    if (ThemeController* theme = app_ ? app_->theme_controller() : nullptr) {
        connect(theme, &ThemeController::themeChanged, this, &MainWindow::reload_toolbar_icons);
    }
}

// Rebuilds the icons from the files of the given mode and reads the style's icon size afresh. A
// key without a button yields null and is skipped.
void MainWindow::reload_toolbar_icons(bool dark) {
    const int size = toolbar_icon_size(this);
    for (const ButtonSpec& spec : BUTTONS) {
        if (QToolButton* button = title_buttons_.value(QString::fromLatin1(spec.key))) {
            button->setIcon(_build_toolbar_icon(icon_file(spec.icon, dark), size));
        }
    }
}

void MainWindow::create_project_name_field() {
    // The timer serves the rename handlers whether or not the field exists.
    project_name_timer_ = new QTimer(this);
    project_name_timer_->setSingleShot(true);
    project_name_timer_->setInterval(RENAME_DELAY_MS);
    connect(project_name_timer_, &QTimer::timeout, this, &MainWindow::_apply_project_name_change);
    if (use_native_frame_ || !NAME_FIELD_ALLOWED) {
        return;
    }
    project_name_field_ = new QLineEdit(this);
    project_name_field_->setObjectName(QStringLiteral("TitleProjectName"));
    project_name_field_->setPlaceholderText(QStringLiteral("Project name"));
    project_name_field_->setAlignment(Qt::AlignCenter);
    project_name_field_->setClearButtonEnabled(false);
    project_name_field_->setFixedSize(320, 30);
    // Stays disabled until _set_project_name_field() brings a name that is not blank.
    project_name_field_->setEnabled(false);
    // textEdited reports only the user's typing, so names set by code do not start a rename.
    connect(project_name_field_, &QLineEdit::textEdited, this,
            &MainWindow::_on_project_name_edited);
    if (!toolbar_row_ && title_bar_) {
        title_bar_->set_center_overlay(project_name_field_);
    }
}

void MainWindow::_set_project_name_field(const QString& name) {
    if (!project_name_field_) {
        return;
    }
    const QString trimmed = name.trimmed();
    // Keeps setText() from sending textChanged to listeners when the name comes from code.
    const QSignalBlocker blocker(project_name_field_);
    project_name_field_->setText(trimmed);
    // "  Demo " shows as "Demo" and enables the field; a name of spaces only empties and disables
    // it.
    project_name_field_->setEnabled(!trimmed.isEmpty());
}

}  // namespace moxal::ui
