// The three pages of the preferences window and what their controls write:
// Theme (appearance buttons, editor font and size), General (default engine,
// default save folder) and Help (guides, update check, support, version).
#include <QButtonGroup>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <exception>

#include "core/engine_keys.h"
#include "services/update_checker_feed.h"
#include "ui/dialogs/preferences_window.h"
#include "ui/preferences_access.h"
#include "ui/theme/theme_controller.h"
#include "ui/widgets/custom_combo_box.h"

namespace moxal::ui {

namespace {

// The object name is what "#name" selectors in a style sheet match, so renaming one changes the
// label's look.
QLabel* named_label(const QString& text, const char* object_name) {
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(object_name));
    return label;
}

// Wide enough for the placeholder and an ordinary folder path, and the same
// for both controls of the General page so that they line up.
constexpr int GENERAL_CONTROL_WIDTH = 300;

// These texts are both shown and stored, and they must match the keys in font_point_size(); a
// label it does not know would get 13 points.
const QStringList FONT_SIZE_LABELS = {QStringLiteral("Small"), QStringLiteral("Default"),
                                      QStringLiteral("Large"), QStringLiteral("Extra Large")};

}  // namespace

QVBoxLayout* PreferencesWindow::page_layout(QWidget* page) const {
    // Giving the page as parent installs the layout on it, so callers only add their widgets.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(16);
    return layout;
}

QHBoxLayout* PreferencesWindow::_row(const QString& label, QWidget* control) const {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(10);
    row->addWidget(named_label(label, "PrefsRowLabel"));
    // The stretch takes the spare width, which keeps the label at the left and the control at the
    // right edge.
    row->addStretch(1);
    row->addWidget(control);
    return row;
}

// Both overloads end here. The button has no parent until the caller puts it into a layout.
QPushButton* PreferencesWindow::_link(const QString& text, std::function<void()> action) {
    auto* button = new QPushButton(text);
    button->setObjectName(QStringLiteral("PrefsLinkButton"));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
    // The visible text is the key for link(), so two links with the same text would leave only the
    // later one to be found.
    links_.insert(text, button);
    return button;
}

QPushButton* PreferencesWindow::_link(const QString& text, const QString& address) {
    // The address is captured by value because the caller's string is often a temporary, gone long
    // before the click.
    return _link(text, [address] { QDesktopServices::openUrl(QUrl(address)); });
}

// ---- Theme page ----

QWidget* PreferencesWindow::build_theme_page() {
    // Besides returning the page, this sets mode_group_ and the two font boxes through the helpers
    // it calls.
    auto* page = new QWidget;
    QVBoxLayout* layout = page_layout(page);
    auto* hero = new QWidget;
    hero->setObjectName(QStringLiteral("PrefsThemeHero"));
    auto* hero_column = new QVBoxLayout(hero);
    hero_column->setContentsMargins(0, 0, 0, 0);
    hero_column->setSpacing(6);
    hero_column->addWidget(named_label(QStringLiteral("Theme"), "PrefsSectionTitle"));
    hero_column->addWidget(named_label(QStringLiteral("Choose the appearance style for Moxal."),
                                       "PrefsSectionSubtitle"));
    layout->addWidget(hero);
    layout->addWidget(named_label(QStringLiteral("Appearance"), "PrefsLabelMuted"));
    layout->addWidget(build_mode_buttons());
    build_font_boxes(layout);
    // Takes up the spare height so that the controls stay together at the top.
    layout->addStretch(1);
    return page;
}

QWidget* PreferencesWindow::build_mode_buttons() {
    // Normalised before comparing, so a stored " Dark " still checks the Dark button. An empty
    // value counts as "system"; an unknown one leaves all three buttons unchecked.
    QString stored = pref_text(prefs_, "theme_mode").trimmed().toLower();
    if (stored.isEmpty()) {
        stored = QStringLiteral("system");
    }
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    mode_group_ = new QButtonGroup(this);
    mode_group_->setExclusive(true);
    for (const QString& text :
         {QStringLiteral("Light"), QStringLiteral("Dark"), QStringLiteral("System")}) {
        auto* button = new QPushButton(text);
        button->setObjectName(QStringLiteral("PrefsModeButton"));
        button->setCheckable(true);
        // Checking a button from code does not emit clicked, so showing the stored mode does not
        // select it again.
        button->setChecked(text.toLower() == stored);
        mode_group_->addButton(button);
        row->addWidget(button);
        connect(button, &QPushButton::clicked, this,
                [this, mode = text.toLower()] { _on_theme_selected(mode); });
    }
    row->addStretch(1);
    return holder;
}

void PreferencesWindow::build_font_boxes(QVBoxLayout* page) {
    page->addWidget(named_label(QStringLiteral("Editor Font"), "PrefsLabelMuted"));
    font_family_box_ = new ChevronComboBox;
    font_family_box_->addItem(QStringLiteral("System"));
    for (const QString& family : QFontDatabase::families()) {
        // "System" was already added as the first entry, so a family of that name is skipped to
        // avoid a duplicate.
        if (family != QLatin1String("System")) {
            font_family_box_->addItem(family);
        }
    }
    if (!font_family_.isEmpty()) {
        font_family_box_->setCurrentText(font_family_);
    }
    page->addWidget(font_family_box_);

    page->addWidget(named_label(QStringLiteral("Editor Font size"), "PrefsLabelMuted"));
    font_size_box_ = new ChevronComboBox;
    font_size_box_->addItems(FONT_SIZE_LABELS);
    if (!font_size_label_.isEmpty()) {
        font_size_box_->setCurrentText(font_size_label_);
    }
    page->addWidget(font_size_box_);

    // Connected only now, so that opening the dialog writes nothing.
    connect(font_family_box_, &QComboBox::currentTextChanged, this,
            &PreferencesWindow::_on_font_family_changed);
    connect(font_size_box_, &QComboBox::currentTextChanged, this,
            &PreferencesWindow::_on_font_size_changed);
}

void PreferencesWindow::_on_theme_selected(const QString& mode) {
    // Without a theme controller a click only moves the checked state between the buttons.
    if (!theme_) {
        return;
    }
    try {
        // The mode goes to the theme controller, not through store(), so this handler needs its
        // own catch.
        theme_->set_user_theme(mode);
    } catch (const std::exception&) {
        // A preferences file that cannot be written must not end the program.
    }
}

void PreferencesWindow::_on_font_family_changed(const QString& family) {
    // The member is updated first because _apply_font_settings() reads it, not the argument. As
    // store() swallows write errors, the preview changes even when saving fails.
    font_family_ = family;
    store("ui_font_family", family);
    _apply_font_settings();
}

void PreferencesWindow::_on_font_size_changed(const QString& label) {
    // Same order as for the family: choosing "Large" sets the member, stores the label, then gives
    // the preview editor 15 points.
    font_size_label_ = label;
    store("ui_font_size", label);
    _apply_font_settings();
}

// ---- General page ----

QWidget* PreferencesWindow::build_general_page() {
    // Fills both controls from the stored preferences first and connects their signals last.
    auto* page = new QWidget;
    QVBoxLayout* layout = page_layout(page);
    layout->addWidget(named_label(QStringLiteral("General"), "PrefsSectionTitle"));

    engine_box_ = new ChevronComboBox;
    engine_box_->setMinimumWidth(GENERAL_CONTROL_WIDTH);
    // The label is converted with its explicit length, so it need not end in a zero byte.
    for (const EngineInfo& engine : engine_table()) {
        engine_box_->addItem(
            QString::fromUtf8(engine.label.data(), qsizetype(engine.label.size())));
    }
    // The preference holds an engine key while the box shows labels, so the key is translated here
    // and back in _on_default_engine_changed().
    const std::string stored = pref_text(prefs_, "default_engine").toStdString();
    engine_box_->setCurrentText(QString::fromStdString(engine_label_from_key(stored)));
    layout->addLayout(_row(QStringLiteral("Default engine"), engine_box_));

    save_dir_edit_ = new QLineEdit;
    save_dir_edit_->setMinimumWidth(GENERAL_CONTROL_WIDTH);
    save_dir_edit_->setPlaceholderText(QStringLiteral("Select default save location"));
    save_dir_edit_->setText(pref_text(prefs_, "default_save_dir"));
    layout->addLayout(_row(QStringLiteral("Default \"Save\" location"), save_dir_edit_));
    layout->addStretch(1);

    // Must stay below the filling code. Adding the first item to an empty box already changes its
    // current text, so an earlier connection would store that engine before the saved one was
    // read.
    connect(engine_box_, &QComboBox::currentTextChanged, this,
            &PreferencesWindow::_on_default_engine_changed);
    connect(save_dir_edit_, &QLineEdit::textChanged, this,
            &PreferencesWindow::_on_default_save_location_changed);
    return page;
}

void PreferencesWindow::_on_default_engine_changed(const QString& label) {
    // Stores the key that belongs to the label, the form build_general_page() expects when it
    // reads the preference back.
    store("default_engine", QString::fromStdString(engine_key_from_label(label.toStdString())));
}

void PreferencesWindow::_on_default_save_location_changed(const QString& text) {
    // Runs on each change of the text, not just when editing ends. Only the stored copy is
    // trimmed; the field keeps its spaces, so typing a blank inside a path is not disturbed.
    store("default_save_dir", text.trimmed());
}

// ---- Help page ----

QWidget* PreferencesWindow::build_help_page() {
    // Made of links that go through _link(), so link() can find them by their text.
    auto* page = new QWidget;
    QVBoxLayout* layout = page_layout(page);
    layout->addWidget(named_label(QStringLiteral("Help"), "PrefsSectionTitle"));
    const AppConfig& config = AppConfig::instance();
    // Left alignment keeps the button at its natural width; without it the layout would stretch
    // it, and its clickable area, across the page.
    layout->addWidget(
        _link(QStringLiteral("Guides"), config.docs_base_url + QStringLiteral("/docs/")), 0,
        Qt::AlignLeft);
    // Uses the overload that takes an action, since the choice between the main window's check and
    // the web page is made at the click.
    layout->addWidget(
        _link(QStringLiteral("Check for Updates"), [this] { _on_check_for_updates(); }), 0,
        Qt::AlignLeft);
    layout->addWidget(_link(QStringLiteral("Support"), config.support_mail_url), 0, Qt::AlignLeft);
    layout->addWidget(
        named_label(QStringLiteral("Moxal HTML to Theme Tool"), "PrefsSectionSubtitle"));
    // Comes from the same function as the sidebar footer, so both places show the same version.
    layout->addWidget(named_label(_resolve_version(app_), "PrefsLabelMuted"));
    layout->addStretch(1);
    return page;
}

}  // namespace moxal::ui
