/*
 * Checks a generated Publii theme folder and gathers what is wrong with it as readable messages.
 * validate_publii_theme runs the checks one after another on the same error list, so one run
 * reports many problems and the messages follow the order of the checks. The first group looks at
 * fixed files; the second works on all templates, which are read once and shared.
 * assert_valid_publii_theme turns a failed result into a single exception. Text that is not UTF-8
 * does not become a message: its exception leaves the validation.
 */
#include "core/engines/publii/publii_validator.h"

#include <algorithm>
#include <array>
#include <optional>
#include <system_error>

#include "core/engines/publii/publii_frame.h"
#include "core/engines/publii/publii_text.h"
#include "core/util/error.h"
#include "core/util/fs_utils.h"
#include "core/util/json_io.h"
#include "core/util/regex.h"
#include "core/util/text.h"

namespace moxal {

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 5> kRequiredFiles{"config.json", "index.hbs", "post.hbs",
                                                         "thumbnail.png", "assets/css/main.css"};
constexpr std::array<std::string_view, 11> kRecommendedFiles{"page.hbs",
                                                             "posts.hbs",
                                                             "tag.hbs",
                                                             "tags.hbs",
                                                             "author.hbs",
                                                             "search.hbs",
                                                             "404.hbs",
                                                             "partials/head.hbs",
                                                             "partials/footer.hbs",
                                                             "partials/menu.hbs",
                                                             "partials/pagination.hbs"};
// Used twice: declared_options looks for these names as direct members, and check_config demands
// each of them.
constexpr std::array<std::string_view, 5> kConfigKeys{"logo", "postsPerPage", "tagsPostsPerPage",
                                                      "authorsPostsPerPage", "excerptLength"};

using Errors = std::vector<std::string>;

// The file's text; nullopt when it cannot be opened or read. Text that is not
// UTF-8 ends the validation.
std::optional<std::string> readable_text(const fs::path& path) {
    try {
        return fs_utils::read_utf8_file(path);
    } catch (const Utf8Error&) {
        throw;
    } catch (const Error&) {
        return std::nullopt;
    }
}

std::string relative_path(const fs::path& path, const fs::path& root) {
    // The generic form uses "/" on every platform, so messages read the same: a head partial is
    // always "partials/head.hbs".
    return path.lexically_relative(root).generic_string();
}

// Both lists lead to the same message, so a missing recommended file is an error just like a
// missing required one.
void check_files(const fs::path& root, Errors& errors) {
    auto check = [&](std::string_view file) {
        std::error_code ec;
        // With the error_code form a path that cannot be examined does not throw; it counts as
        // missing.
        if (!fs::exists(root / file, ec)) {
            errors.push_back("Missing Publii theme file: " + std::string(file));
        }
    };
    for (std::string_view file : kRequiredFiles) {
        check(file);
    }
    for (std::string_view file : kRecommendedFiles) {
        check(file);
    }
}

void check_thumbnail(const fs::path& root, Errors& errors) {
    fs::path thumbnail = root / "thumbnail.png";
    std::error_code ec;
    // check_files has already reported an absent thumbnail, so a second message is avoided.
    if (!fs::exists(thumbnail, ec)) {
        return;
    }
    std::optional<publii::PngSize> size = publii::read_png_size(thumbnail);
    if (!size) {
        errors.push_back("thumbnail.png is not a readable PNG");
    } else if (size->width != 400 || size->height != 300) {
        errors.push_back("thumbnail.png must be 400x300, got " + std::to_string(size->width) + "x" +
                         std::to_string(size->height));
    }
}

void check_root_templates(const fs::path& root, Errors& errors) {
    // Accepts footer variants and loose blanks, such as {{>footer}} or {{> footer-post }}. The
    // head include below is looked up literally, with exactly one blank.
    static const Regex footer_re(R"({{>\s*footer[\w-]*\s*}})");
    // The listing is not recursive, so partials, which have no head or footer include of their own
    // to show, are not held to this rule.
    for (const fs::path& file : publii::sorted_files(root)) {
        std::string name = file.filename().string();
        if (!name.ends_with(".hbs")) {
            continue;
        }
        std::optional<std::string> text = readable_text(file);
        if (!text) {
            errors.push_back("Unable to read template: " + name);
            continue;
        }
        if (!text::contains(*text, "{{> head}}")) {
            errors.push_back(name + " is missing {{> head}}");
        }
        if (!footer_re.search(*text)) {
            errors.push_back(name + " is missing {{> footer}}");
        }
    }
}

void check_head_partial(const fs::path& root, Errors& errors) {
    std::optional<std::string> head = readable_text(root / "partials/head.hbs");
    // A missing head partial is in the list of check_files and is reported there.
    if (!head) {
        return;
    }
    // HTML names may be written in any case, so they are searched in the lowered copy; Handlebars
    // names are case-sensitive and are searched in the original text.
    const std::string lower = text::to_lower(*head);
    struct Check {
        bool present;
        const char* missing;
    } checks[] = {
        {text::contains(lower, "<!doctype html"), "<!DOCTYPE html>"},
        {text::contains(lower, "<html"), "<html>"},
        {text::contains(lower, "<body"), "<body>"},
        {text::contains(*head, "publiiHead"), "{{{publiiHead}}}"},
        {text::contains(*head, "@headCustomCode"), "{{{@headCustomCode}}}"},
        {text::contains(*head, "@bodyCustomCode"), "{{{@bodyCustomCode}}}"},
    };
    for (const Check& check : checks) {
        if (!check.present) {
            errors.push_back(std::string("partials/head.hbs is missing ") + check.missing);
        }
    }
}

void check_footer_partials(const fs::path& root, Errors& errors) {
    // Every footer partial has to close the page on its own, as the counterpart of the tags the
    // head partial opens. The message carries the path, because there can be more than one such
    // file.
    for (const fs::path& file : publii::footer_partial_files(root / "partials")) {
        std::optional<std::string> footer = readable_text(file);
        if (!footer) {
            continue;
        }
        const std::string path = relative_path(file, root);
        const std::string lower = text::to_lower(*footer);
        struct Check {
            bool present;
            const char* missing;
        } checks[] = {
            {text::contains(*footer, "@footerCustomCode"), "{{{@footerCustomCode}}}"},
            {text::contains(*footer, "publiiFooter"), "{{{publiiFooter}}}"},
            {text::contains(lower, "</body>"), "</body>"},
            {text::contains(lower, "</html>"), "</html>"},
        };
        for (const Check& check : checks) {
            if (!check.present) {
                errors.push_back(path + " is missing " + check.missing);
            }
        }
    }
}

// The option names a configuration declares: items of its `config` list and
// required keys given as members of the object itself.
std::vector<std::string> declared_options(const Json& config) {
    std::vector<std::string> names;
    // Without an object there is nothing to look up, and the empty result makes check_config
    // report every key.
    if (!config.is_object()) {
        return names;
    }
    if (auto list = config.find("config"); list != config.end() && list->is_array()) {
        for (const Json& item : *list) {
            // Items that are not objects, or whose name is missing or not a string, are passed
            // over without an error. Given {"config": [{"name": "logo"}], "postsPerPage": 5}, the
            // result is "logo" and "postsPerPage".
            if (item.is_object() && item.contains("name") && item["name"].is_string()) {
                names.push_back(item["name"].get<std::string>());
            }
        }
    }
    for (std::string_view key : kConfigKeys) {
        if (config.contains(std::string(key))) {
            names.emplace_back(key);
        }
    }
    return names;
}

void check_config(const fs::path& root, Errors& errors) {
    std::optional<std::string> text = readable_text(root / "config.json");
    if (!text) {
        return;
    }
    Json config;
    try {
        config = parse_json(*text);
    } catch (const Error& e) {
        // Parsing trouble ends this check, as messages about missing keys would add nothing once
        // the file cannot be understood.
        errors.push_back(std::string("config.json is not valid JSON: ") + e.what());
        return;
    }
    // Valid but empty content, such as null, is treated as a configuration without options: it
    // yields one message per missing key and not a JSON error.
    if (!json_truthy(config)) {
        config = Json::object();
    }
    std::vector<std::string> names = declared_options(config);
    for (std::string_view key : kConfigKeys) {
        if (std::find(names.begin(), names.end(), key) == names.end()) {
            errors.push_back("config.json is missing config key: " + std::string(key));
        }
    }
}

// Every readable template below the root, with its path, in path order.
std::vector<std::pair<std::string, std::string>> all_templates(const fs::path& root) {
    std::vector<std::pair<std::string, std::string>> templates;
    // Recursive, so partials are included; the sorted order also fixes the order of the messages
    // in the checks that use this list.
    for (const fs::path& file : publii::sorted_files(root, true)) {
        if (!file.filename().string().ends_with(".hbs")) {
            continue;
        }
        if (std::optional<std::string> text = readable_text(file)) {
            templates.emplace_back(relative_path(file, root), std::move(*text));
        }
    }
    return templates;
}

void check_asset_helpers(const std::vector<std::pair<std::string, std::string>>& templates,
                         Errors& errors) {
    // The back-reference asks for the same quote on both sides. {{asset "css/main.css"}} is
    // reported, while {{asset "images/a.png"}} is not. Each pattern is searched once per file, so
    // several uses give one message.
    static const Regex css_re(R"re({{\s*asset\s+(['"])css/[^'"]+\1\s*}})re");
    static const Regex js_re(R"re({{\s*asset\s+(['"])js/[^'"]+\1\s*}})re");
    for (const auto& [path, text] : templates) {
        if (css_re.search(text)) {
            errors.push_back(path + " uses {{asset}} for CSS; use {{css}} instead");
        }
        if (js_re.search(text)) {
            errors.push_back(path + " uses {{asset}} for JavaScript; use {{js}} instead");
        }
    }
}

// The text without its escaped mustaches (`\{{…}}` after no other
// backslash): Handlebars prints those as they are, template text included.
std::string without_escaped_mustaches(const std::string& text) {
    // The look-behind wants exactly one backslash: \{{title}} is removed, but \\{{title}} stays,
    // since there the first backslash escapes the second and the mustache is live. The match does
    // not cross a line end.
    static const Regex escaped_re(R"((?<!\\)\\{{[^\n]*?}})");
    return escaped_re.replace(text, "");
}

void check_integrity(const std::vector<std::pair<std::string, std::string>>& templates,
                     Errors& errors) {
    // Finds an entity only between braces on one line, so entities in ordinary text are fine.
    // {{#if (eq a &quot;b&quot;)}} matches; {{&gt; head}} matches too and therefore gives two
    // messages, this one and the one for partial syntax.
    static const Regex escaped_re(R"({{[^{}\n]*(?:&quot;|&#34;|&gt;|&lt;)[^{}\n]*}})");
    for (const auto& [path, source] : templates) {
        // Escaped mustaches are taken out first, because a template that prints Handlebars as
        // sample text may well contain the patterns searched for below.
        const std::string text = without_escaped_mustaches(source);
        if (text::contains(text, "{{&gt;")) {
            errors.push_back(path + " contains escaped partial syntax {{&gt; ...}}");
        }
        if (text::contains(text, "__MOXAL_RAW_HTML_")) {
            errors.push_back(path + " contains an unresolved raw HTML placeholder");
        }
        if (escaped_re.search(text)) {
            errors.push_back(path + " contains HTML-escaped text inside a Handlebars helper");
        }
        for (std::string& error : publii_block_balance_errors(text, path)) {
            errors.push_back(std::move(error));
        }
    }
}

}  // namespace

// Keeps a stack of open block names and compares each closing tag with the innermost one. {{else}}
// has neither "#" nor "/" and so does not take part. An empty result means that the blocks this
// pattern recognizes are balanced.
std::vector<std::string> publii_block_balance_errors(const std::string& text,
                                                     const std::string& path) {
    // A mustache after a single backslash is escaped text, not a block.
    static const Regex block_re(R"((?<!(?<!\\)\\){{[#/]([A-Za-z_@.][\w@./-]*)[^{}]*}})");
    std::vector<std::string> errors;
    std::vector<std::string> open;
    for (const RegexMatch& tag : block_re.find_all(text)) {
        std::string name = tag.str(1);
        if (tag.group(0)[2] == '#') {  // the match starts at the braces
            open.push_back(name);
        } else if (open.empty()) {
            errors.push_back(path + " closes unopened Handlebars block: " + name);
        } else {
            if (open.back() != name) {
                errors.push_back(path + " closes Handlebars block " + name + " while " +
                                 open.back() + " is open");
            }
            // The innermost block is dropped even when the names differ, so scanning can go on. In
            // {{#if a}}{{#each b}}{{/if}} the closing tag is reported against "each" and removes
            // it, and "if" is then reported as left open.
            open.pop_back();
        }
    }
    // Runs from the top of the stack, so the innermost open block is named first.
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        errors.push_back(path + " leaves Handlebars block open: " + *it);
    }
    return errors;
}

PubliiValidationResult validate_publii_theme(const fs::path& theme_root) {
    Errors errors;
    check_files(theme_root, errors);
    check_thumbnail(theme_root, errors);
    check_root_templates(theme_root, errors);
    check_head_partial(theme_root, errors);
    check_footer_partials(theme_root, errors);
    check_config(theme_root, errors);
    // Read only now and handed to both remaining checks, so they see the same text without reading
    // each file twice.
    std::vector<std::pair<std::string, std::string>> templates = all_templates(theme_root);
    check_asset_helpers(templates, errors);
    check_integrity(templates, errors);
    return PubliiValidationResult(std::move(errors));
}

// Puts all messages into one exception, each on its own line after "- ", so a caller sees the full
// list at once. An exception thrown during validation itself passes through unchanged.
void assert_valid_publii_theme(const fs::path& theme_root) {
    PubliiValidationResult result = validate_publii_theme(theme_root);
    if (result.ok()) {
        return;
    }
    std::string message = "Generated Publii theme is invalid:";
    for (const std::string& error : result.errors()) {
        message += "\n- " + error;
    }
    throw Error(message);
}

}  // namespace moxal
