/*
 * Holds the inspector's field rules as static tables and answers from them which rows exist,
 * whether a row is shown and which fields an assignment sends. Visibility goes through a hash from
 * field key to predicate, built on first use and then called with the current context. The row
 * tables and the lists of sent keys are separate from that hash, and the field keys are what ties
 * them together, so a changed key has to change in each of them. Engine names are compared by
 * prefix and letter case, which is why the context carries a lower-cased engine.
 */
#include "ui/widgets/inspector_rows.h"

#include <QHash>
#include <functional>

namespace moxal::ui::inspector {

namespace {

// Added as a block to the sent fields under WordPress engines, whether or not the sidebar is
// enabled.
const QStringList kSidebarFields = {"sidebarEnabled", "sidebarAutoInject", "sidebarId",
                                    "sidebarName", "sidebarDescription"};

bool is_wordpress(const QString& engine) {
    // A prefix test, so an engine id such as "wordpress-x" counts as well.
    return engine.startsWith("wordpress");
}

bool in_sidebar_context(const VisibilityContext& c) {
    if (!is_wordpress(c.engine)) {
        return false;
    }
    // Folders and files have separate key sets: "home" qualifies for a file but not for a folder,
    // "posts" the other way round.
    return c.is_dir ? (c.key == "section" || c.key == "posts" || c.key == "post_type")
                    : (c.key == "home" || c.key == "landing");
}

using Rule = std::function<bool(const VisibilityContext&)>;

// A folder (or file) mapped as one of `keys`, under engines starting with
// `engine` (any engine when empty).
Rule mapped_as(bool is_dir, QStringList keys, const char* engine = "") {
    // The lambda owns its copy of the keys but keeps `engine` as a bare pointer. The rules live in
    // a static table, so the argument must be a string literal or otherwise last as long as the
    // program.
    return [is_dir, keys = std::move(keys), engine](const VisibilityContext& c) {
        return c.is_dir == is_dir && keys.contains(c.key) && c.engine.startsWith(engine);
    };
}

const QHash<QString, Rule>& visibility_rules() {
    // Filled once, by the lambda called on the spot; later calls return the same table, so
    // references and iterators into it stay valid.
    static const QHash<QString, Rule> rules = [] {
        QHash<QString, Rule> table;
        const auto add = [&table](const QStringList& fields, const Rule& rule) {
            for (const QString& field : fields) {
                // insert replaces an earlier entry: a field listed in two add calls would keep the
                // later rule, not a combination of both.
                table.insert(field, rule);
            }
        };
        // Read as: the row shows for a folder mapped as "assets" under an engine starting with
        // "pelican". The next rule drops the engine condition, so "copySubdirs" shows for such a
        // folder under other engines too.
        add({"pelicanStaticDir"}, mapped_as(true, {"assets"}, "pelican"));
        add({"copySubdirs"}, mapped_as(true, {"assets"}));
        add({"name", "index"}, mapped_as(true, {"section", "posts"}, "jekyll"));
        add({"pelicanTarget", "useForAllSections", "pelicanInclude", "pelicanExclude"},
            mapped_as(true, {"section"}, "pelican"));
        add({"scaffold"}, mapped_as(false, {"home"}));
        add({"exposeNavigation", "generatePageBuilderPage"},
            mapped_as(false, {"home"}, "wordpress"));
        add({"slug"}, mapped_as(false, {"landing"}));
        add({"url"}, mapped_as(false, {"landing"}, "pelican"));
        add({"defaultLandingPage"}, mapped_as(false, {"landing"}, "wordpress"));
        add({kLayoutSectionKey, "layoutName"}, mapped_as(false, {"additional_layout"}));
        add({"sidebarEnabled"}, in_sidebar_context);
        // The detail rows need the same context as the switch and also the switch turned on. The
        // switch's own rule must not depend on its state, or it could not be turned on again once
        // off.
        add({"sidebarAutoInject", "sidebarId", "sidebarName", "sidebarDescription"},
            [](const VisibilityContext& c) { return in_sidebar_context(c) && c.sidebar_enabled; });
        add({"postType", "label", "pluralLabel", "postTypeSlug", "supports", "hasArchive",
             "showInRest"},
            mapped_as(true, {"post_type"}, "wordpress"));
        return table;
    }();
    return rules;
}

}  // namespace

const std::vector<TextFieldRow>& text_field_rows() {
    // Each entry gives label, key, placeholder and fallback, in the order of the struct's members.
    // The placeholder is a mere hint in the empty field, while the fallback is real text that
    // would be sent; here the sidebar rows alone have one.
    static const std::vector<TextFieldRow> rows = {
        {"Pelican static dir", "pelicanStaticDir", "theme", ""},
        {"Jekyll name", "name", "Blog", ""},
        {"Pelican target", "pelicanTarget", "article", ""},
        {"Pelican include", "pelicanInclude", "author, category", ""},
        {"Pelican exclude", "pelicanExclude", "archives, page", ""},
        {"Slug", "slug", "about", ""},
        {"Layout name", "layoutName", "single-fullwidth", ""},
        {"URL", "url", "/about/", ""},
        {"Sidebar ID", "sidebarId", "primary-sidebar", "primary-sidebar"},
        {"Sidebar name", "sidebarName", "Primary Sidebar", "Primary Sidebar"},
        {"Sidebar description", "sidebarDescription", "Main theme sidebar widget area",
         "Main theme sidebar widget area"},
        {"Post type", "postType", "episode", ""},
        {"Label", "label", "Episode", ""},
        {"Plural label", "pluralLabel", "Episodes", ""},
        {"Post type slug", "postTypeSlug", "episodes", ""},
        {"Supports", "supports", "title, editor, thumbnail", ""},
    };
    return rows;
}

const std::vector<ToggleRow>& toggle_rows() {
    // The last value is the state for an absent field, so copying subdirectories and injecting the
    // sidebar are on until a stored value says otherwise.
    static const std::vector<ToggleRow> rows = {
        {"Copy subdirectories", "copySubdirs", true},
        {"Generate index", "index", false},
        {"Use for all sections", "useForAllSections", false},
        {"Generate scaffold", "scaffold", false},
        {"Separate Navigation", "exposeNavigation", false},
        {"Generate page builder page", "generatePageBuilderPage", false},
        {"Copy As-Is", "defaultLandingPage", false},
        {"Enable sidebar widgets", "sidebarEnabled", false},
        {"Inject sidebar into templates", "sidebarAutoInject", true},
        {"Has archive", "hasArchive", false},
        {"Use Block Editor", "showInRest", false},
    };
    return rows;
}

bool is_row_visible(const QString& field, const VisibilityContext& context) {
    const auto it = visibility_rules().constFind(field);
    // A field without a rule is shown, so a misspelt key in the table above leaves its row
    // permanently visible instead of hiding it.
    return it == visibility_rules().constEnd() || (*it)(context);
}

QStringList collected_field_keys(const QString& key, bool is_dir, const QString& engine) {
    // The engine decides nothing here but the sidebar block. Fields of other engines are listed
    // regardless: a folder mapped as "assets" yields "pelicanStaticDir" under Jekyll too, although
    // that row is hidden there.
    const QStringList sidebar = is_wordpress(engine) ? kSidebarFields : QStringList();
    if (is_dir) {
        if (key == "assets") {
            return {"copySubdirs", "pelicanStaticDir"};
        }
        if (key == "posts") {
            return QStringList{"index", "name"} + sidebar;
        }
        if (key == "section") {
            // Under WordPress this gives 2 + 5 + 4 = 11 keys, under another engine 2 + 4 = 6.
            return QStringList{"index", "name"} + sidebar +
                   QStringList{"pelicanTarget", "useForAllSections", "pelicanInclude",
                               "pelicanExclude"};
        }
        if (key == "post_type") {
            return QStringList{"postType", "label",      "pluralLabel", "postTypeSlug",
                               "supports", "hasArchive", "showInRest"} +
                   sidebar;
        }
        // Other folder keys send no fields; the file keys below are never tried for a folder.
        return {};
    }
    if (key == "home") {
        return QStringList{"scaffold", "exposeNavigation", "generatePageBuilderPage"} + sidebar;
    }
    if (key == "landing") {
        return QStringList{"slug", "defaultLandingPage", "url"} + sidebar;
    }
    if (key == "additional_layout") {
        return {kLayoutSectionKey, "layoutName"};
    }
    if (key == "search") {
        return {"exposeNavigation"};
    }
    return {};
}

}  // namespace moxal::ui::inspector
