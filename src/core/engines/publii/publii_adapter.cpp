/*
 * Translates the engine-neutral bindings, loops, conditions and asset paths into Handlebars for
 * Publii and names the output templates. A field key first becomes a context path through
 * publii_bind_path, and format_bind_expr then picks the braces or the date helper by comparing
 * that path. Loops and conditions return an opening and a closing text that belong together. The
 * rename table is the adapter's only state: set_asset_renames has to run before asset_url_expr for
 * the new names to be used.
 */
#include "core/engines/publii/publii_adapter.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "core/engines/publii/handlebars_literal.h"
#include "core/engines/publii/publii_text.h"
#include "core/util/regex.h"
#include "core/util/text.h"

namespace moxal {

namespace {

// Field keys and their paths in Publii's page context.
constexpr std::array<std::pair<std::string_view, std::string_view>, 29> kBindPaths{{
    {"title", "title"},
    {"author", "author.name"},
    {"author.name", "author.name"},
    {"author_name", "author.name"},
    {"author.url", "author.url"},
    {"author_url", "author.url"},
    {"author.description", "author.description"},
    {"author.bio", "author.description"},
    {"author_bio", "author.description"},
    {"author.avatar", "author.avatarImage.url"},
    {"author.image", "author.avatarImage.url"},
    {"author_avatar", "author.avatarImage.url"},
    {"date", "createdAt"},
    {"publish_date", "createdAt"},
    {"publishdate", "createdAt"},
    {"summary", "excerpt"},
    {"description", "excerpt"},
    {"category", "mainTag.name"},
    {"tag", "mainTag.name"},
    {"tags", "mainTag.name"},
    {"featured_image", "featuredImage.url"},
    {"featuredimage", "featuredImage.url"},
    {"image", "featuredImage.url"},
    {"url", "url"},
    {"permalink", "url"},
    {"link", "url"},
    {"content", "text"},
    {"body", "text"},
    {"text", "text"},
}};

// Conditions with a Publii value of their own; others test the bound path.
struct Condition {
    // Lower case with underscores, because condition_open_close brings its input to that form
    // before comparing.
    std::string_view name;
    std::string_view opening;
    // Has to close the same block helper that the opening starts.
    std::string_view closing;
};
constexpr std::array<Condition, 10> kConditions{{
    {"post.show_author_bio", "{{#if @config.post.displayAuthorBio}}", "{{/if}}"},
    {"post.author_bio", "{{#if @config.post.displayAuthorBio}}", "{{/if}}"},
    {"post.has_tags", "{{#if tags}}", "{{/if}}"},
    {"post.has_related", "{{#if ../relatedPosts}}", "{{/if}}"},
    {"post.has_previous_or_next", "{{#checkIfAny ../previousPost ../nextPost}}", "{{/checkIfAny}}"},
    {"post.has_previous", "{{#if ../previousPost}}", "{{/if}}"},
    {"post.has_next", "{{#if ../nextPost}}", "{{/if}}"},
    {"author.avatar", "{{#if author.avatar}}", "{{/if}}"},
    {"author.description", "{{#if author.description}}", "{{/if}}"},
    {"author.bio", "{{#if author.description}}", "{{/if}}"},
}};

bool one_of(std::string_view value, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), value) != names.end();
}

// The display limit of a loop: items whose index is below the source's count.
std::string limited(std::string_view opening, int count) {
    // A count of 3 lets indexes 0, 1 and 2 through, and a count of 0 or less still shows one item.
    // This leaves two blocks open, so the caller's closing text must end `checkIf` before `each`.
    return std::string(opening) + "\n{{#checkIf @index 'lesser' " +
           std::to_string(std::max(count, 1)) + "}}";
}

}  // namespace

std::string publii_bind_path(std::string_view key) {
    std::string lower = text::to_lower(text::trim(key));
    // Keys are compared in lower case, but the paths keep their camel case: " Featured_Image "
    // gives "featuredImage.url". A key outside the table is returned trimmed and lower-cased, so
    // "Post.Rating" gives "post.rating".
    for (const auto& [field, path] : kBindPaths) {
        if (lower == field) {
            return std::string(path);
        }
    }
    return lower;
}

std::string PubliiAdapter::expr_for_bind(const std::string& key,
                                         const std::optional<std::string>& /*loop_var*/) {
    return publii_bind_path(key);
}

std::string publii_date_expr(std::string_view path, const DateFormat& format) {
    // In moment.js a single M or D prints without padding, as 7, and the doubled form prints 07.
    static constexpr DateDirectives kMomentTokens{"YYYY", "MMMM", "MMM", "M", "MM", "D", "DD"};
    return "date " + std::string(path) + " '" + date_format_string(format, kMomentTokens) + "'";
}

// Publii's date helper formats with moment.js tokens.
std::optional<std::string> PubliiAdapter::expr_for_date_bind(
    const std::string& key, const std::optional<std::string>& /*loop_var*/,
    const DateFormat& format) {
    std::string path = publii_bind_path(key);
    // "date", "publish_date" and "publishdate" all map to createdAt, so comparing the path covers
    // each alias.
    if (path != "createdAt") {
        return std::nullopt;
    }
    return publii_date_expr(path, format);
}

std::optional<std::string> PubliiAdapter::format_bind_expr(const std::string& expr, bool in_attr) {
    // An attribute gets the ISO form, and visible text gets the long form.
    if (expr == "createdAt") {  // a date bound without a sample to follow
        return "{{" +
               publii_date_expr(expr, in_attr ? DateFormat::iso() : DateFormat::long_form()) + "}}";
    }
    // Triple braces are for element content only. In an attribute these fields take the escaped
    // form below, since a quote in their HTML would otherwise end the attribute.
    if (!in_attr && one_of(expr, {"text", "excerpt", "author.description"})) {
        return "{{{" + expr + "}}}";  // Publii's HTML, not escaped
    }
    return "{{" + expr + "}}";
}

// Publii hands its lists over newest first. The sample count limits only a
// teaser: the posts Publii puts on a list page (postsPerPage of them) all show.
TextPair PubliiAdapter::loop_open_close(const std::string& section, int count,
                                        const std::optional<std::string>& /*loop_var*/,
                                        LoopScope scope) {
    std::string name = text::to_lower(text::trim(section));
    // Outside a teaser the count is ignored, and so are the special names for related, previous
    // and next posts. A name that is not one of the blog's is looked up in the content structure
    // in lower case.
    if (scope != LoopScope::teaser) {
        if (one_of(name, {"", "blog", "posts", "_posts"})) {
            return {"{{#each posts}}", "{{/each}}"};
        }
        return {"{{#each @website.contentStructure." + name + "}}", "{{/each}}"};
    }
    // The outer `if` drops the whole block when there are no related posts. It does not change the
    // context, so `../relatedPosts` means the same list in both openings. The closing text ends
    // the three blocks in reverse order.
    if (one_of(name, {"relatedposts", "related_posts", "related"})) {
        return {"{{#if ../relatedPosts}}\n" + limited("{{#each ../relatedPosts}}", count),
                "{{/checkIf}}\n{{/each}}\n{{/if}}"};
    }
    // A single object, not a list: the block runs once with that post as its context and prints
    // nothing when there is none. The count therefore plays no part here or for the next post.
    if (one_of(name, {"previouspost", "previous_post", "prevpost", "prev_post", "previous"})) {
        return {"{{#../previousPost}}", "{{/../previousPost}}"};
    }
    if (one_of(name, {"nextpost", "next_post", "next"})) {
        return {"{{#../nextPost}}", "{{/../nextPost}}"};
    }
    if (one_of(name, {"", "blog", "posts", "_posts"})) {
        return {limited("{{#each posts}}", count), "{{/checkIf}}\n{{/each}}"};
    }
    return {limited("{{#each @website.contentStructure." + name + "}}", count),
            "{{/checkIf}}\n{{/each}}"};
}

std::optional<TextPair> PubliiAdapter::condition_open_close(const std::string& condition) {
    std::string trimmed = text::trim(condition);
    // An empty condition adds no test, so the content it surrounds is shown unconditionally.
    if (trimmed.empty()) {
        return TextPair{"", ""};
    }
    // Hyphens count as underscores for the table lookup, so "post.has-tags" finds "post.has_tags".
    // The fallback below binds the trimmed original instead: "image" becomes `{{#if
    // featuredImage.url}}`.
    std::string name = text::replace_all(text::to_lower(trimmed), "-", "_");
    for (const Condition& known : kConditions) {
        if (name == known.name) {
            return TextPair{std::string(known.opening), std::string(known.closing)};
        }
    }
    return TextPair{"{{#if " + publii_bind_path(trimmed) + "}}", "{{/if}}"};
}

std::string PubliiAdapter::include_partial(const std::string& name) {
    return "{{> " + publii::partial_file_name(name) + "}}";
}

std::string PubliiAdapter::asset_url_expr(const std::string& normalized_path) {
    std::string_view path = normalized_path;
    // "/assets/css/site.css?v=3" is reduced to "css/site.css" with the suffix "?v=3", and comes
    // out as `{{css "site.css"}}?v=3`.
    while (path.starts_with('/')) {
        path.remove_prefix(1);
    }
    if (path.starts_with("assets/")) {
        path.remove_prefix(7);
    }
    // The helpers take a file name; the template's query and fragment
    // ("site.css?v=3") follow the helper's URL as written.
    size_t cut = path.find_first_of("?#");
    std::string suffix(cut == std::string_view::npos ? std::string_view() : path.substr(cut));
    std::string resolved(path.substr(0, cut));
    // The lookup follows the stripping, so the table's keys must have no leading slash, "assets/"
    // prefix or query. The helper is then chosen by the new name.
    if (auto it = renames_.find(resolved); it != renames_.end()) {
        resolved = it->second;
    }
    // Both the folder and the extension must match, because the helper receives the path without
    // "css/". A stylesheet elsewhere, such as "vendor/a.css", goes through `asset` with its full
    // path.
    if (resolved.starts_with("css/") && resolved.ends_with(".css")) {
        return "{{css \"" + resolved.substr(4) + "\"}}" + suffix;
    }
    if (resolved.starts_with("js/") && resolved.ends_with(".js")) {
        return "{{js \"" + resolved.substr(3) + "\"}}" + suffix;
    }
    return "{{asset \"" + resolved + "\"}}" + suffix;
}

std::string PubliiAdapter::head_title_template() {
    return std::string(publii::kTitleTemplate);
}

namespace {

// Lower-cased, trimmed section name; "section" when empty.
std::string section_key(const std::string& section) {
    std::string name = text::to_lower(text::trim(section));
    return name.empty() ? "section" : name;
}

bool is_posts_name(const std::string& name) {
    return name == "blog" || name == "posts" || name == "_posts";
}

}  // namespace

std::string PubliiAdapter::out_section_list_template(const std::string& section) {
    std::string name = section_key(section);
    // "Projects" gives "projects.hbs" here and "projects-post.hbs" for the single page, while the
    // blog names share "posts.hbs" and "post.hbs".
    return is_posts_name(name) ? "posts.hbs" : name + ".hbs";
}

std::string PubliiAdapter::out_section_single_template(const std::string& section) {
    std::string name = section_key(section);
    return is_posts_name(name) ? "post.hbs" : name + "-post.hbs";
}

std::string PubliiAdapter::out_landing_template(const std::string& slug) {
    std::string name = text::to_lower(text::trim(slug));
    return "page-" + (name.empty() ? std::string("landing") : name) + ".hbs";
}

std::string PubliiAdapter::wrap_main(const std::string& main_html) {
    return text::trim(main_html) + "\n";
}

bool PubliiAdapter::set_asset_renames(const AssetRenames& renames) {
    // Replaces the earlier table as a whole; asset_url_expr consults it at each call.
    renames_ = renames;
    return true;
}

std::optional<std::string> PubliiAdapter::postprocess_output(const std::string& input) {
    // The look-arounds match only the complete class name. "min-vh-100" has a hyphen before "vh"
    // and is left alone, so a second pass would not add another "min-".
    static const Regex vh_re(R"((?<![\w-])vh-100(?![\w-]))");
    std::string out = text::replace_all(input, "{{ .Content }}", "{{{text}}}");
    out = text::replace_all(out, "{{.Content}}", "{{{text}}}");
    out = vh_re.replace(out, "min-vh-100");
    out = publii::restore_partial_syntax(out);
    // With the body classes of the head partial, the main part takes the
    // free height between header and footer.
    return publii::add_classes_to_first_tag(out, R"(<main\b[^>]*>)", {"flex-grow-1"}, false);
}

std::optional<std::vector<OutputTarget>> PubliiAdapter::section_list_targets(
    const SectionEntry& entry) {
    // The role decides, not the folder name: a folder called "news" with the role "posts" still
    // writes the blog's list. The single target and the loop name test the same role, so the three
    // have to change together.
    if (entry.role() != "posts") {
        return std::nullopt;
    }
    return std::vector<OutputTarget>{OutputTarget::template_file("posts.hbs")};
}

std::optional<std::vector<OutputTarget>> PubliiAdapter::section_single_targets(
    const SectionEntry& entry) {
    if (entry.role() != "posts") {
        return std::nullopt;
    }
    return std::vector<OutputTarget>{OutputTarget::template_file("post.hbs")};
}

std::optional<std::string> PubliiAdapter::section_list_loop_name(const SectionEntry& entry) {
    if (entry.role() != "posts") {
        return std::nullopt;
    }
    // loop_open_close turns this name into a loop over `posts`.
    return "posts";
}

std::optional<std::string> PubliiAdapter::escape_literal(const LiteralPiece& piece) {
    return publii::escape_literal(piece.html);
}

// The excerpt and the text are HTML made by Publii.
std::optional<bool> PubliiAdapter::bind_holds_html(const std::string& key) {
    // Testing the bound path makes aliases agree: "summary" and "description" answer like the
    // excerpt, "body" and "content" like the text.
    std::string expr = expr_for_bind(key, std::nullopt);
    return expr == "excerpt" || expr == "text";
}

}  // namespace moxal
