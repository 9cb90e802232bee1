// The preferences window's own style sheet: light in every appearance, so the
// dialog looks the same whether the rest of the program is light or dark.
#include "ui/dialogs/preferences_window.h"
#include "ui/resources/resource_paths.h"

namespace moxal::ui {

namespace {

// A selector with # matches a widget's object name, so renaming a widget in the window code drops
// its styling without an error. Two dynamic properties pick variants: prefsPlatform="linux" gives
// the dialog a grey, borderless look, and chevron="true" shrinks a combo box's own arrow to
// nothing. Both are more specific than the plain rules, so they win. Labels are made transparent
// because the first rule would otherwise paint them white on any background. The 28px right
// padding of input fields leaves 10px between the text and the 18px drop-down column.
const char* const LIGHT_STYLE = R"QSS(
QWidget { background: #FFFFFF; color: #111318; font-size: 13px; }
QDialog#PrefsDialog { background: #FFFFFF; border: 1px solid #E3E6EA; border-top: none; border-radius: 0px; }
QDialog#PrefsDialog[prefsPlatform="linux"] { background: #EFF2F6; border: none; }
QWidget#PrefsShell { background: #FFFFFF; border: 1px solid #8E99A8; }
QLabel { background: transparent; border: none; }
QStackedWidget#PrefsPages, QStackedWidget#PrefsPages QScrollArea,
QStackedWidget#PrefsPages QScrollArea > QWidget > QWidget { border: none; }
QScrollArea { background: transparent; }
QWidget#PrefsSidebarWrap { background: #FFFFFF; }
QLabel#PrefsSidebarTitle { font-size: 11px; letter-spacing: 1px; color: #6B7280; font-weight: 600; padding-left: 12px; }
QListWidget#PrefsSidebar { background: #FFFFFF; border: none; border-radius: 12px; padding: 0px; outline: none; }
QListWidget#PrefsSidebar::item { border: none; padding: 10px 12px; border-radius: 10px; outline: none; }
QListWidget#PrefsSidebar::item:selected, QListWidget#PrefsSidebar::item:hover { background: transparent; color: #111318; }
QWidget#PrefsSidebarFooter { background: transparent; }
QLabel#PrefsFooterVersion { color: #9AA0A6; font-size: 11px; }
QLabel#PrefsSectionTitle { font-size: 16px; font-weight: 600; }
QLabel#PrefsSectionSubtitle, QLabel#PrefsLabelMuted { color: #6B7280; }
QLabel#PrefsRowLabel { color: #374151; }
QLineEdit, QComboBox { background: #F7F7F8; border: none; border-radius: 6px; padding: 7px 28px 7px 10px; min-height: 28px; }
QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right; width: 18px; border: none; }
QComboBox::down-arrow { image: url(@CHEVRON@); width: 10px; height: 10px; }
QComboBox[chevron="true"]::drop-down { width: 0px; border: none; image: none; }
QComboBox[chevron="true"]::down-arrow { width: 0px; height: 0px; image: none; }
QPushButton#PrefsLinkButton { text-align: left; color: #0B63F3; padding: 2px 0px; font-weight: 500; border: none; }
QPushButton#PrefsLinkButton:hover { text-decoration: underline; }
QPushButton#PrefsModeButton { border: none; border-radius: 8px; padding: 6px 18px; background: #F2F3F5; min-width: 90px; }
QPushButton#PrefsModeButton:checked { background: #0B63F3; color: #FFFFFF; }
QFrame#PrefsSidebarDivider { background: #E6E7EA; min-width: 1px; max-width: 1px; }
)QSS";

}  // namespace

// @CHEVRON@ is a placeholder that Qt's style sheet parser does not know, so the constant must pass
// through here before a widget gets it.
QString PreferencesWindow::_light_stylesheet() {
    // The literal is read as Latin-1, so text added to it must stay within that range; trimming
    // drops the line breaks at both ends.
    QString sheet = QString::fromLatin1(LIGHT_STYLE).trimmed();
    // The arrow rule becomes url(:/moxal/ui/assets/icons/down-chevron_light.svg), an icon that is
    // fixed here and does not follow the program's appearance.
    return sheet.replace(QStringLiteral("@CHEVRON@"),
                         ui_icon_path(QStringLiteral("down-chevron_light.svg")));
}

}  // namespace moxal::ui
