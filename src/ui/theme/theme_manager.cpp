/*
 * Builds the application's palette and style sheet from one list of named tokens, so both show the
 * same colours. apply_theme refills the list for the wanted appearance, puts the font family in
 * and passes on to apply, which installs the results on the application. The style sheet is joined
 * from resource files whose {{name}} markers are replaced by token values. That order matters,
 * since refilling discards the font override and the outputs use whatever the list holds at that
 * moment.
 */
#include "ui/theme/theme_manager.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QStringList>
#include <algorithm>

#include "core/util/error.h"
#include "ui/resources/resource_paths.h"
#include "ui/theme/menu_icon_tint_filter.h"
#include "ui/theme/tokens/metrics.h"
#include "ui/theme/tokens/palette.h"

namespace moxal::ui {

namespace {

constexpr char FONT_FAMILY_TOKEN[] = "font-family-base";
constexpr char PREFERRED_FONT_PROPERTY[] = "moxal_preferred_font_family";

// A missing file is a packaging fault, not a user error: it is not caught
// here but reaches whoever applies the appearance.
QString read_qss_file(const QString& relative) {
    QFile file(QString::fromLatin1(QSS_DIR) + QLatin1Char('/') + relative);
    if (!file.open(QIODevice::ReadOnly)) {
        throw FileError("Style sheet not found: " + relative.toStdString());
    }
    return QString::fromUtf8(file.readAll());
}

QStringList component_files() {
    QStringList names = QDir(QString::fromLatin1(QSS_DIR) + QStringLiteral("/components"))
                            .entryList({QStringLiteral("*.qss")}, QDir::Files);
    // Between equally specific rules the later one wins, so a fixed file order keeps the result
    // stable. The comparison is case-sensitive: "Z.qss" comes before "a.qss".
    std::sort(names.begin(), names.end());
    return names;
}

bool is_generic_family(const QString& family) {
    const QString lower = family.toLower();
    return lower == QLatin1String("serif") || lower == QLatin1String("sans-serif") ||
           lower == QLatin1String("monospace");
}

// Empty when the text means "no preference".
QString usable_family(const QString& family) {
    QString trimmed = family.trimmed();
    if (trimmed.isEmpty() || trimmed.compare(QLatin1String("system"), Qt::CaseInsensitive) == 0) {
        return {};
    }
    return trimmed;
}

}  // namespace

ThemeManager::ThemeManager(bool dark, bool native_controls)
    : dark_(dark), native_controls_(native_controls) {
    _load_tokens();
}

ThemeManager::~ThemeManager() = default;

void ThemeManager::set_flags(bool dark, bool native_controls) {
    dark_ = dark;
    native_controls_ = native_controls;
}

QString ThemeManager::token(const QString& name) const {
    for (const auto& [key, value] : tokens_) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

// An existing name keeps its place in the list and only its value changes, so names stay unique
// and the order, which substitute_tokens depends on, stays the same.
void ThemeManager::set_token(const QString& name, const QString& value) {
    for (auto& entry : tokens_) {
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    }
    tokens_.append({name, value});
}

void ThemeManager::_load_tokens() {
    // Clearing first keeps values of the previous appearance, and an earlier font override, from
    // surviving a switch.
    tokens_.clear();
    auto overlay = [this](tokens::TokenTable table) {
        for (const tokens::Token& t : table) {
            set_token(QString::fromLatin1(t.name), QString::fromLatin1(t.value));
        }
    };
    overlay(tokens::PALETTE);
    overlay(tokens::SPACING);
    overlay(tokens::RADII);
    overlay(tokens::TYPOGRAPHY);
    // Later tables overwrite earlier ones, so PALETTE_DARK has the last word in dark mode.
    // SEMANTIC is not loaded there, so a name found in that table alone has no value in dark mode.
    if (dark_) {
        overlay(tokens::SEMANTIC_DARK);
        overlay(tokens::PALETTE_DARK);
    } else {
        overlay(tokens::SEMANTIC);
    }
}

// Preferred "Foo" with system family "Bar" gives "Foo", "Bar", sans-serif, with the first two in
// quotes. If the preferred text is empty or "system", the list starts with the system family.
QString ThemeManager::font_family_list(const QString& preferred, const QString& system_family) {
    QStringList families;
    const QString wanted = usable_family(preferred);
    if (!wanted.isEmpty()) {
        families << wanted;
    }
    // Ignoring case avoids naming the same family twice, as with "foo" and "Foo".
    if (!system_family.isEmpty() && system_family.compare(wanted, Qt::CaseInsensitive) != 0) {
        families << system_family;
    }
    families << QStringLiteral("sans-serif");
    for (QString& family : families) {
        // Generic names stay unquoted, because quotes would turn them into the name of an actual
        // font.
        if (!is_generic_family(family)) {
            family = QLatin1Char('"') + family + QLatin1Char('"');
        }
    }
    return families.join(QStringLiteral(", "));
}

void ThemeManager::_apply_font_family_override(const QApplication* app) {
    // Without an application, or with the property unset, the text is empty and counts as no
    // preference.
    const QVariant preferred = app ? app->property(PREFERRED_FONT_PROPERTY) : QVariant();
    QString system_family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    if (system_family.isEmpty()) {
        system_family = QApplication::font().family();
    }
    set_token(QString::fromLatin1(FONT_FAMILY_TOKEN),
              font_family_list(preferred.toString(), system_family));
}

QString ThemeManager::read_style_sheet_files(bool dark) {
    QStringList parts;
    parts << read_qss_file(QStringLiteral("base.qss"));
    for (const QString& name : component_files()) {
        parts << read_qss_file(QStringLiteral("components/") + name);
    }
    // The appearance's own file comes last, so its rules win over equally specific ones from the
    // base and component files.
    parts << read_qss_file(dark ? QStringLiteral("themes/dark.qss")
                                : QStringLiteral("themes/light.qss"));
    return parts.join(QStringLiteral("\n\n"));
}

QString ThemeManager::substitute_tokens(QString text, const TokenList& tokens) {
    // Tokens are replaced one after another in list order. With a = {{b}} followed by b = red, the
    // text {{a}} ends as red; in the reverse order {{b}} would remain. A marker without a token
    // stays in the text as it is.
    for (const auto& [name, value] : tokens) {
        text.replace(QStringLiteral("{{") + name + QStringLiteral("}}"), value);
    }
    return text;
}

QString ThemeManager::compose_style_sheet() const {
    return substitute_tokens(read_style_sheet_files(dark_), tokens_);
}

void ThemeManager::apply_theme(QApplication* app, bool dark, std::optional<bool> native_controls) {
    dark_ = dark;
    // Leaving the argument out keeps the earlier setting.
    if (native_controls) {
        native_controls_ = *native_controls;
    }
    _load_tokens();
    _apply_font_family_override(app);
    apply(app);
}

QPalette ThemeManager::palette_from_tokens(const TokenList& tokens) {
    auto color = [&tokens](const char* name) {
        for (const auto& [key, value] : tokens) {
            if (key == QLatin1String(name)) {
                // The value must be in a form that QColor can parse, such as #RRGGBB; otherwise
                // the colour is invalid, just as for a missing token.
                return QColor(value);
            }
        }
        return QColor();
    };
    QPalette palette;
    const struct {
        QPalette::ColorRole role;
        const char* token;
    } roles[] = {
        {QPalette::Window, "bg-default"},
        {QPalette::WindowText, "text-primary"},
        {QPalette::Base, "bg-panel"},
        {QPalette::AlternateBase, "bg-subtle"},
        {QPalette::Text, "text-primary"},
        {QPalette::Button, "bg-panel"},
        {QPalette::ButtonText, "text-primary"},
        {QPalette::ToolTipBase, "bg-panel"},
        {QPalette::ToolTipText, "text-primary"},
        {QPalette::PlaceholderText, "text-disabled"},
        {QPalette::Highlight, "primary"},
        {QPalette::Link, "primary"},
        {QPalette::LinkVisited, "primary-active"},
        {QPalette::Mid, "border-default"},
        {QPalette::Dark, "border-strong"},
        {QPalette::Light, "bg-hover"},
    };
    for (const auto& entry : roles) {
        palette.setColor(entry.role, color(entry.token));
    }
    palette.setColor(QPalette::HighlightedText, QColor(Qt::white));
    palette.setColor(QPalette::BrightText, QColor(Qt::white));
    // The loop above sets each role for all colour groups, so the disabled text colours must
    // follow it or they would be overwritten.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, color("text-disabled"));
    }
    return palette;
}

void ThemeManager::apply(QApplication* app) {
    QApplication::setPalette(palette_from_tokens(tokens_));
    app->setStyleSheet(compose_style_sheet());
    // The filter is created and installed on the first call and then kept; later switches just
    // turn it on for dark and off for light. It sits on the application so that it sees the Show
    // events of menus created later too.
    if (!menu_filter_) {
        menu_filter_ = std::make_unique<MenuIconTintFilter>();
        app->installEventFilter(menu_filter_.get());
    }
    menu_filter_->set_enabled(dark_);
}

}  // namespace moxal::ui
