// Test doubles for the pipeline: an adapter whose expressions are easy to read
// in expected texts, and an exporter that records every call in memory. Both
// take an engine name, and by default offer the optional members that engine
// offers, so that every engine's use of the pipeline can be driven with
// readable texts. Where an engine decides where a page goes or how it is
// converted, the doubles ask that engine's own rules.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/engines/astro/astro_adapter.h"
#include "core/engines/converter/moxal_converter.h"
#include "core/engines/converter/page_rewriter.h"
#include "core/engines/eleventy/eleventy_adapter.h"
#include "core/engines/hugo/hugo_adapter.h"
#include "core/engines/jekyll/jekyll_adapter.h"
#include "core/engines/pelican/pelican_adapter.h"
#include "core/engines/publii/publii_adapter.h"
#include "core/engines/wordpress/wordpress_adapter.h"
#include "core/engines/wordpress/wp_includes.h"
#include "core/html/node.h"
#include "core/util/error.h"
#include "core/util/fs_utils.h"
#include "core/util/text.h"

namespace moxal::test {

// Which optional members a double provides.
struct Capabilities {
    // A flag left false makes its member answer nullopt or false, which is how an adapter or
    // exporter says that it does not offer the member. The doubles read the flags at every call,
    // so a test may change them after construction.
    bool layout_placeholder = false;
    bool content_placeholder = false;
    bool format_bind_expr = false;
    bool date_bind_expr = false;
    bool condition_open_close = false;
    bool replace_bind_node = false;
    bool moxal_link_url_expr = false;
    bool normalize_href = false;
    // This flag is inverted: when set, rewrite_asset_urls() answers false, and when clear it
    // answers nullopt, not true.
    bool no_asset_rewriting = false;
    bool postprocess_output = false;
    bool set_asset_renames = false;
    bool landing_template_header = false;
    bool out_search_template = false;
    // Governs two members together, the paginated list path and begin_paginated_section().
    bool paginated_sections = false;
    // Exporter side.
    bool set_project_name = false;
    bool asset_renames = false;
    bool record_source_html = false;
    // True only in a default-constructed value; capabilities_of() overwrites it for every engine
    // name, and Hugo, for example, ends up with false.
    bool reads_markers = true;
    bool partial_overrides = false;
    bool copy_section_content = false;
    bool theme_screenshot = false;
    bool finalize_project = false;
};

// Compares whole names with case, so "Hugo" matches nothing in the lists below.
inline bool engine_in(const std::string& engine, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (engine == name) {
            return true;
        }
    }
    return false;
}

// The optional members each real engine offers.
inline Capabilities capabilities_of(const std::string& engine) {
    // A name that is in none of the lists ends with every flag false. An engine that gains or
    // loses an optional member has to be changed here as well, or the double drives the pipeline
    // along a path the engine no longer takes.
    Capabilities c;
    c.layout_placeholder = engine_in(engine, {"astro", "pelican", "publii", "wordpress"});
    c.content_placeholder = engine_in(engine, {"astro", "publii", "wordpress"});
    c.format_bind_expr = engine_in(engine, {"astro", "publii", "wordpress"});
    c.date_bind_expr = engine_in(
        engine, {"hugo", "jekyll", "eleventy", "astro", "pelican", "publii", "wordpress"});
    c.condition_open_close = engine_in(engine, {"astro", "publii"});
    c.replace_bind_node = engine == "publii";
    c.moxal_link_url_expr = engine_in(engine, {"astro", "publii"});
    c.normalize_href = engine_in(engine, {"astro", "publii"});
    c.no_asset_rewriting = engine == "jekyll";
    c.postprocess_output = engine_in(engine, {"astro", "publii", "wordpress"});
    c.set_asset_renames = engine == "publii";
    c.landing_template_header = engine == "wordpress";
    c.out_search_template = engine_in(engine, {"publii", "wordpress"});
    c.paginated_sections = engine == "astro";
    c.set_project_name = engine == "publii";
    c.asset_renames = engine == "publii";
    c.record_source_html = engine == "publii";
    c.reads_markers = engine_in(engine, {"astro", "publii", "wordpress"});
    c.partial_overrides = engine == "publii";
    c.copy_section_content = engine == "astro";
    c.theme_screenshot = engine_in(engine, {"publii", "wordpress"});
    c.finalize_project = engine_in(engine, {"astro", "publii", "wordpress"});
    return c;
}

// The real adapter of an engine, for its placement decisions; null for a
// name that is no engine.
inline std::unique_ptr<EngineAdapter> engine_rules(const std::string& engine) {
    if (engine == "hugo") {
        return std::make_unique<HugoAdapter>();
    }
    if (engine == "jekyll") {
        return std::make_unique<JekyllAdapter>();
    }
    if (engine == "eleventy") {
        return std::make_unique<EleventyAdapter>();
    }
    if (engine == "astro") {
        return std::make_unique<AstroAdapter>();
    }
    if (engine == "pelican") {
        return std::make_unique<PelicanAdapter>("assets", std::nullopt);
    }
    if (engine == "publii") {
        return std::make_unique<PubliiAdapter>();
    }
    if (engine == "wordpress") {
        return std::make_unique<WordPressAdapter>();
    }
    return nullptr;
}

// Members fall into three groups: readable texts made here, optional members gated by caps, and
// placement decisions passed on to the real adapter in rules_. Expected texts in the tests spell
// out the first two groups literally, so changing a format here changes what those tests must
// expect.
class TestAdapter : public EngineAdapter {
  public:
    explicit TestAdapter(std::string engine = "hugo")
        : engine_(std::move(engine)),
          caps(capabilities_of(engine_)),
          rules_(engine_rules(engine_)) {}

    std::string name() const override { return engine_; }
    // The key "title" gives "item.title" inside a loop whose variable is "item", and "page.title"
    // outside one.
    std::string expr_for_bind(const std::string& key,
                              const std::optional<std::string>& loop_var) override {
        return loop_var ? *loop_var + "." + key : "page." + key;
    }
    TextPair loop_open_close(const std::string& section, int count,
                             const std::optional<std::string>& loop_var,
                             LoopScope scope = LoopScope::teaser) override {
        // The suffix is picked by the numeric value of the scope, so this array must keep the
        // order of LoopScope's values and grow with them. A list page's own loop over blog with
        // two items gives "[for item in blog count=2 all]"; a missing loop variable shows up as
        // "?".
        const char* scopes[] = {"", " all", " paged"};
        return {"[for " + loop_var.value_or("?") + " in " + section +
                    " count=" + std::to_string(count) + scopes[static_cast<int>(scope)] + "]",
                "[end for]"};
    }
    std::string include_partial(const std::string& name) override {
        // An interim form: for engines with postprocess_output the opening "[[include " is
        // exchanged later, which lets a test see whether a text went through that last step.
        return "[[include " + name + "]]";
    }
    std::string asset_url_expr(const std::string& path) override {
        return "{{ asset \"" + path + "\" }}";
    }
    std::string head_title_template() override { return "{{ title }}"; }
    std::string out_home_template() override { return home_template; }
    std::string out_section_list_template(const std::string& section) override {
        // This path and the single one below are the fallbacks for entries to which
        // section_list_targets() and section_single_targets() give no target. The ".tpl" ending
        // makes a fallback easy to tell from a path chosen by the engine.
        return section + "/list.tpl";
    }
    std::string out_section_single_template(const std::string& section) override {
        return section + "/single.tpl";
    }
    std::string out_landing_template(const std::string& slug) override {
        return "landing/" + slug + ".tpl";
    }
    // Jekyll templates start with the front matter the pipeline completes.
    std::string wrap_main(const std::string& main_html) override {
        // Counts each wrapping, so a test can tell how often a main text was wrapped, whatever was
        // written afterwards.
        ++wrap_calls;
        std::string front = engine_ == "jekyll" ? "---\nlayout: default\n---\n" : "";
        return front + "[main]\n" + main_html + "\n[/main]\n";
    }

    // Has three outcomes: nullopt when conditions are not supported, a pair of empty strings for
    // "never", which is supported but adds no text, and otherwise a visible opening and closing.
    std::optional<TextPair> condition_open_close(const std::string& condition) override {
        if (!caps.condition_open_close) {
            return std::nullopt;
        }
        if (condition == "never") {
            return TextPair{"", ""};
        }
        return TextPair{"[if " + condition + "]", "[end if]"};
    }
    // Without a slot of its own, the engine's own placeholder (or none).
    std::optional<std::string> layout_placeholder() override {
        if (caps.layout_placeholder) {
            return "[layout slot]";
        }
        return rules_ ? rules_->layout_placeholder() : std::nullopt;
    }
    // Unlike layout_placeholder(), this does not ask the engine's rules when the flag is clear, so
    // the caller's own default is used, such as the "{{ .Content }}" seen in Hugo's expected
    // texts.
    std::optional<std::string> content_placeholder() override {
        return caps.content_placeholder ? std::optional<std::string>("[content slot]")
                                        : std::nullopt;
    }
    // The date and its format in strftime directives.
    std::optional<std::string> expr_for_date_bind(const std::string& key,
                                                  const std::optional<std::string>& loop_var,
                                                  const DateFormat& format) override {
        if (!caps.date_bind_expr) {
            return std::nullopt;
        }
        // Builds on expr_for_bind(), so a date inside a loop starts with "item.date as " and one
        // outside with "page.date as ", followed by the directives.
        return expr_for_bind(key, loop_var) + " as " +
               date_format_string(format, kStrftimeDirectives);
    }
    std::optional<std::string> format_bind_expr(const std::string& expr, bool in_attr) override {
        if (!caps.format_bind_expr) {
            return std::nullopt;
        }
        // The two forms differ so that a test can see which context the pipeline reported:
        // "page.title" becomes "{=page.title=}" in an attribute and "{{= page.title =}}" in text.
        return in_attr ? "{=" + expr + "=}" : "{{= " + expr + " =}}";
    }
    // Keys beginning with "raw:" become raw HTML; others bind normally.
    std::optional<std::string> replace_bind_node_for_bind(const std::string& key,
                                                          html::Node& element) override {
        if (!caps.replace_bind_node) {
            return std::nullopt;
        }
        // An empty string is not the same as nullopt: it says that the member exists but leaves
        // this key to the normal binding. The key "raw:body" on a div gives "<raw body tag=div>",
        // with substr(4) cutting off the four characters of "raw:".
        if (!key.starts_with("raw:")) {
            return std::string();
        }
        return "<raw " + key.substr(4) + " tag=" + element.tag() + ">";
    }
    std::optional<std::string> moxal_link_url_expr(const std::string& target) override {
        return caps.moxal_link_url_expr
                   ? std::optional<std::string>("{{ link \"" + target + "\" }}")
                   : std::nullopt;
    }
    // Idempotent, as a real engine's is: links are rewritten more than once.
    std::optional<std::string> normalize_href_url_expr(const std::string& href) override {
        if (!caps.normalize_href) {
            return std::nullopt;
        }
        return href.starts_with("norm:") ? href : "norm:" + href;
    }
    std::optional<bool> rewrite_asset_urls() const override {
        return caps.no_asset_rewriting ? std::optional<bool>(false) : std::nullopt;
    }
    // Gives includes their final syntax, as engines restore theirs after the
    // tree has written the text out.
    std::optional<std::string> postprocess_output(const std::string& text) override {
        if (!caps.postprocess_output) {
            return std::nullopt;
        }
        return text::replace_all(text, "[[include ", "{% include ");
    }
    bool set_asset_renames(const AssetRenames& renames) override {
        if (!caps.set_asset_renames) {
            return false;
        }
        // Keeps a copy for tests to inspect. Without the capability nothing is stored and the
        // answer is false.
        received_renames = renames;
        return true;
    }
    std::optional<std::string> landing_template_header(const std::string& slug) override {
        return caps.landing_template_header
                   ? std::optional<std::string>("<?php /* Template: " + slug + " */ ?>\n")
                   : std::nullopt;
    }
    std::optional<std::string> out_search_template() override {
        return caps.out_search_template ? std::optional<std::string>("search.tpl") : std::nullopt;
    }
    std::optional<std::string> out_paginated_section_list_template(
        const std::string& section) override {
        return caps.paginated_sections ? std::optional<std::string>(section + "/paged.tpl")
                                       : std::nullopt;
    }
    bool begin_paginated_section(const std::string& section) override {
        if (!caps.paginated_sections) {
            return false;
        }
        // Records the section only when pagination is offered, so the list stays empty for engines
        // without it, and a section begun twice would appear twice.
        paginated.push_back(section);
        return true;
    }

    // Placement decisions: the engine's own.
    std::optional<std::vector<OutputTarget>> section_list_targets(
        const SectionEntry& entry) override {
        // From here on the answers come from the real adapter. Without one, for a name that is no
        // engine, they are nullopt or false, the same as from an engine that has no rule of its
        // own.
        return rules_ ? rules_->section_list_targets(entry) : std::nullopt;
    }
    std::optional<std::vector<OutputTarget>> section_single_targets(
        const SectionEntry& entry) override {
        return rules_ ? rules_->section_single_targets(entry) : std::nullopt;
    }
    std::optional<OutputTarget> extra_single_layout_target(const std::string& section,
                                                           const std::string& slug) override {
        return rules_ ? rules_->extra_single_layout_target(section, slug) : std::nullopt;
    }
    std::optional<std::string> section_list_loop_name(const SectionEntry& entry) override {
        // For a Publii posts folder this turns the loop over the section into a loop over "posts".
        return rules_ ? rules_->section_list_loop_name(entry) : std::nullopt;
    }
    std::optional<std::string> complete_section_list(const std::string& text,
                                                     const SectionEntry& entry) override {
        // Receives the text already wrapped by wrap_main(), so for Jekyll it works on the front
        // matter the double wrote there and adds the title and permalink.
        return rules_ ? rules_->complete_section_list(text, entry) : std::nullopt;
    }
    bool converts_post_folders() const override {
        // The null check comes first, so an unknown engine answers false instead of dereferencing
        // a null pointer.
        return rules_ && rules_->converts_post_folders();
    }
    bool loops_take_translated_names() const override {
        return rules_ && rules_->loops_take_translated_names();
    }
    std::optional<std::string> static_asset_path(const std::string& folder,
                                                 const std::string& inner) override {
        return rules_ ? rules_->static_asset_path(folder, inner) : std::nullopt;
    }
    std::optional<std::string> verbatim_page_asset_url(const std::string& path,
                                                       const std::string& out_path) override {
        return rules_ ? rules_->verbatim_page_asset_url(path, out_path) : std::nullopt;
    }
    std::optional<LandingForm> landing_page_form(const PageSpec& page) override {
        return rules_ ? rules_->landing_page_form(page) : std::nullopt;
    }
    std::optional<SearchForm> search_page_form() override {
        return rules_ ? rules_->search_page_form() : std::nullopt;
    }

    // Has to stay declared before caps and rules_: members are initialized in declaration order,
    // and both of those are built from engine_ after the constructor's parameter has been moved
    // into it.
    std::string engine_;
    Capabilities caps;
    // Owned by this double and separate from it: what is stored here, such as home_template or
    // received_renames, is not passed on to the real adapter.
    std::unique_ptr<EngineAdapter> rules_;
    // Tests may set this before a run; the Jekyll post index is placed beside whatever path it
    // names.
    std::string home_template = "index.tpl";
    int wrap_calls = 0;
    AssetRenames received_renames;
    std::vector<std::string> paginated;
};

// One exporter call, in the order made.
struct ExportCall {
    std::string kind;  // "template", "layout", "partial", "static", ...
    std::string name;
    std::string content;
    // Set by write_template() only; the other calls leave it false.
    bool raw = false;
};

// Keeps two views of the same writes: calls holds every call in order, while the maps hold the
// latest content under each name. A template written twice thus has two entries in calls but one
// in templates. Optional calls are logged only when the engine offers them.
class RecordingExporter : public ThemeExporter {
  public:
    explicit RecordingExporter(std::string engine = "hugo")
        : engine_(std::move(engine)), caps(capabilities_of(engine_)) {}

    void init_from_skeleton() override {
        // Throws before anything is logged, so a failed start leaves no "init" among the calls.
        if (skeleton_missing) {
            throw Error("Theme skeleton not found: /nowhere/theme_skeleton");
        }
        log("init");
    }
    void copy_static_folder(const std::filesystem::path& source) override {
        log("static", source.string());
        // The call is logged in either case; the folder is copied only when a target is set, and
        // it keeps its own name under "static".
        if (!write_into.empty()) {
            fs_utils::copy_tree(source, write_into / "static" / source.filename());
        }
    }
    void write_partial(const std::string& name, const std::string& content) override {
        partials[name] = content;
        log("partial", name, content);
    }
    void write_template(const std::string& path, const std::string& content, bool raw) override {
        templates[path] = content;
        // Pushed directly instead of through log(), which has no parameter for the raw flag.
        calls.push_back({"template", path, content, raw});
        if (!write_into.empty()) {
            fs_utils::write_text_file(template_file(path), content);
        }
    }
    void write_layout(const std::string& name, const std::string& content) override {
        layouts[name] = content;
        log("layout", name, content);
    }
    void ensure_default_includes(const std::vector<std::string>& names) override {
        // The names are kept twice: as a list here, for exact comparison, and joined with commas
        // as the name of the logged call.
        includes_calls.push_back(names);
        log("includes", text::join(names, ","));
    }
    void ensure_fallbacks() override { log("fallbacks"); }
    void write_theme_metadata(const std::string& theme_name) override {
        log("metadata", theme_name);
    }

    bool set_project_name(const std::string& name) override {
        // The capability is tested first, so an engine without it logs nothing and answers false;
        // log() returns true, which makes the whole expression true otherwise. The other optional
        // calls of this form work the same way.
        return caps.set_project_name && log("project-name", name);
    }
    std::optional<AssetRenames> asset_renames() override {
        if (!caps.asset_renames) {
            return std::nullopt;
        }
        log("asset-renames");
        // One fixed rename, from a name with a space to one with a hyphen, enough for a test to
        // follow it from here into the adapter's received_renames.
        return AssetRenames{{"assets/a b.png", "assets/a-b.png"}};
    }
    bool record_source_html(const std::string& html) override {
        if (!caps.record_source_html) {
            return false;
        }
        // The page's text goes into recorded_sources, while the logged call carries only the kind
        // "source".
        recorded_sources.push_back(html);
        return log("source");
    }
    bool wants_source_html() const override { return caps.record_source_html; }
    bool reads_markers() const override { return caps.reads_markers; }
    bool set_template_partial_override(const std::string& template_path,
                                       const std::string& partial_type,
                                       const std::string& partial_name) override {
        return caps.partial_overrides &&
               log("override", template_path + "|" + partial_type + "|" + partial_name);
    }
    bool copy_section_content(const std::filesystem::path& /*source_root*/,
                              const std::string& section) override {
        // Only the request is recorded; nothing is copied, and the source folder is ignored.
        return caps.copy_section_content && log("section-content", section);
    }
    bool ensure_theme_screenshot(const Manifest& /*manifest*/,
                                 const std::filesystem::path& /*source_root*/) override {
        return caps.theme_screenshot && log("screenshot");
    }
    bool finalize_project(const Manifest& /*manifest*/) override {
        return caps.finalize_project && log("finalize");
    }
    bool takes_partial_overrides() const override { return caps.partial_overrides; }
    // The include rules of the engine's own exporter.
    std::optional<std::vector<std::string>> scaffold_includes(
        const std::vector<std::string>& standard, const Manifest& manifest,
        const PartialRegister& partials) override {
        // An empty list and nullopt differ: Publii answers that it wants no includes at all, while
        // nullopt leaves the choice to the caller. WordPress goes through its exporter's own
        // function, so that rule is not repeated here.
        if (engine_ == "publii") {
            return std::vector<std::string>{};
        }
        if (engine_ == "wordpress") {
            return wordpress::scaffold_includes(standard, manifest, partials);
        }
        return std::nullopt;
    }
    std::optional<std::vector<std::string>> late_includes(
        const Manifest& manifest, const PartialRegister& partials) override {
        if (engine_ == "wordpress") {
            return wordpress::late_includes(manifest, partials);
        }
        return std::nullopt;
    }

    // The kinds and names of the calls, "kind name" per call.
    std::vector<std::string> call_names() const {
        std::vector<std::string> names;
        for (const ExportCall& call : calls) {
            names.push_back(call.name.empty() ? call.kind : call.kind + " " + call.name);
        }
        return names;
    }
    // Answers the first match, or null if there is none. The pointer refers into calls, so a later
    // recorded call may invalidate it.
    const ExportCall* find(const std::string& kind, const std::string& name) const {
        for (const ExportCall& call : calls) {
            if (call.kind == kind && call.name == name) {
                return &call;
            }
        }
        return nullptr;
    }

    std::string engine_;
    Capabilities caps;
    bool skeleton_missing = false;
    std::vector<ExportCall> calls;
    // Tests read these maps with operator[], which yields an empty text for a name that was never
    // written, so a missing write shows up as a failed comparison.
    std::map<std::string, std::string> templates;
    std::map<std::string, std::string> layouts;
    std::map<std::string, std::string> partials;
    std::vector<std::vector<std::string>> includes_calls;
    std::vector<std::string> recorded_sources;
    // When set, templates and static folders are also written into this
    // folder, as a real exporter writes them into the theme.
    std::filesystem::path write_into;
    // Where a template is written: under the ".html" name a real exporter
    // gives it.
    std::filesystem::path template_file(const std::string& path) const {
        // Replaces the last extension whatever it was: "blog/list.tpl" goes to blog/list.html
        // below write_into. The map and the logged call keep the path as it was given.
        return (write_into / path).replace_extension(".html");
    }

  private:
    // Returns true so that callers can chain it after a capability test with &&. The raw flag
    // keeps its default of false.
    bool log(std::string kind, std::string name = {}, std::string content = {}) {
        calls.push_back({std::move(kind), std::move(name), std::move(content)});
        return true;
    }
};

// An adapter, an exporter, a converter and a page rewriter for one engine,
// wired together: the converter runs whole conversions, the rewriter drives
// the text steps of a page on their own.
struct Rig {
    // The same name goes to both doubles, so their capabilities agree. The converter and the
    // rewriter are given the same adapter and exporter, so whatever either of them writes ends up
    // in one record.
    explicit Rig(const std::string& engine = "hugo", Logger* logger = nullptr)
        : adapter(engine),
          exporter(engine),
          converter("/templates/" + engine, adapter, exporter, logger),
          rewriter(adapter, exporter) {}
    // The two doubles must stay declared ahead of the converter and the rewriter, which take them
    // in their constructors: members are built in this order and destroyed in reverse, so the
    // doubles outlive both users.
    TestAdapter adapter;
    RecordingExporter exporter;
    MoxalConverter converter;
    PageRewriter rewriter;
};

}  // namespace moxal::test
