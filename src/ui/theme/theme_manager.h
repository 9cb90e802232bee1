// Turns an appearance into the one application-wide Qt style sheet: the
// style-sheet files joined in a fixed order, with every token placeholder
// ("{{name}}") replaced by the token's value.
#pragma once

#include <QList>
#include <QPair>
#include <QPalette>
#include <QString>
#include <memory>
#include <optional>

class QApplication;

namespace moxal::ui {

class MenuIconTintFilter;

class ThemeManager {
  public:
    // Token name → value, in the order the names were first set.
    using TokenList = QList<QPair<QString, QString>>;

    ThemeManager(bool dark, bool native_controls);
    ~ThemeManager();
    ThemeManager(const ThemeManager&) = delete;
    ThemeManager& operator=(const ThemeManager&) = delete;

    // Recomposes the style sheet for the appearance and sets it on `app`.
    void apply_theme(QApplication* app, bool dark,
                     std::optional<bool> native_controls = std::nullopt);

    void set_flags(bool dark, bool native_controls);
    void reload_tokens() { _load_tokens(); }

    bool dark() const { return dark_; }
    bool native_controls() const { return native_controls_; }
    const TokenList& tokens() const { return tokens_; }
    QString token(const QString& name) const;
    MenuIconTintFilter* menu_icon_filter() const { return menu_filter_.get(); }

    // The style-sheet files joined by blank lines, placeholders replaced.
    QString compose_style_sheet() const;

    // Replaces "{{name}}" for every token, in token order; unknown names stay.
    static QString substitute_tokens(QString text, const TokenList& tokens);
    // The CSS family list: preferred, system (unless the same), sans-serif.
    static QString font_family_list(const QString& preferred, const QString& system_family);
    // The joined, unsubstituted style-sheet text for one appearance.
    static QString read_style_sheet_files(bool dark);
    // A palette in the token colours, for what style sheets cannot reach
    // (link colours, dialogs, palette-driven widget code).
    static QPalette palette_from_tokens(const TokenList& tokens);

  private:
    void _load_tokens();
    void _apply_font_family_override(const QApplication* app);
    void apply(QApplication* app);
    void set_token(const QString& name, const QString& value);

    TokenList tokens_;
    bool dark_;
    bool native_controls_;
    std::unique_ptr<MenuIconTintFilter> menu_filter_;
};

}  // namespace moxal::ui
