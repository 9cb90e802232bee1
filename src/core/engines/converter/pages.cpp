// The single pages of a template: home page (with the scaffold layout), the
// default page layout, landing pages and search pages.
#include "core/engines/converter/marker_removal.h"
#include "core/engines/converter/moxal_converter.h"
#include "core/engines/converter/output_names.h"
#include "core/engines/converter/tree_helpers.h"
#include "core/util/text.h"

namespace moxal {

namespace fs = std::filesystem;
using html::Node;

// The prepared page text is used twice: once for the home template and, when the page is the
// scaffold, again from its unextracted form for the base layout.
void MoxalConverter::_convert_home_page(const PageSpec& page, const fs::path& src_root) {
    std::string html = _read_source_html(_path_inside(src_root, page.path));
    exporter_.record_source_html(html);
    // With a scaffold, the base layout carries the body's scripts, nav and footer, so a home page
    // without a main element must leave them out or they would appear twice. Without a scaffold
    // nothing else holds them, so they stay in the page.
    Extraction page_parts = rewriter_.extract_partials_and_main(
        html, &partials_, {.collect_body_remainder = true, .leave_body_frame = page.scaffold});
    _partial_intake(page_parts.partials, partials_, true);
    // The false keeps the block markers in the home template; the other steps of the pipeline
    // still run.
    std::string main = rewriter_.finish(rewriter_.body_pipeline(page_parts.main, false));
    _write_template(adapter_.out_home_template(), main);

    if (!page.scaffold) {
        return;
    }
    ScaffoldLayout layout = rewriter_.build_scaffold_layout(html);
    partials_in_page_content_ = std::move(layout.partials_in_content);
    _write_layout("base", rewriter_.postprocess(layout.text));
    // Landing pages compare their scripts with this set. When the page is no scaffold the method
    // has already returned, the set stays unset and landing pages carry over no scripts of their
    // own.
    _record_frame_scripts(html);
    std::vector<std::string> names = _scaffold_includes();
    if (!names.empty()) {
        exporter_.ensure_default_includes(names);
    }
}

void MoxalConverter::_convert_default_page_layout(const fs::path& src_root) {
    std::optional<fs::path> path = _first_existing(src_root, {"page.html", "single.html"});
    if (!path) {
        return;
    }
    std::string html = _read_source_html(*path);
    exporter_.record_source_html(html);
    Extraction page_parts =
        rewriter_.extract_partials_and_main(html, &partials_, {.preserve_content_wrapper = true});
    _partial_intake(page_parts.partials, partials_, true);
    // The sample content is collapsed while the block markers are still present; the pipeline then
    // converts what was kept and removes those markers as its last step.
    std::string main = rewriter_.collapse_content_body_to_dot_content(page_parts.main);
    _write_layout("single", rewriter_.finish(rewriter_.body_pipeline(main, true)));
}

void MoxalConverter::_convert_landing_page(const PageSpec& page, const fs::path& src_root) {
    fs::path file = _path_inside(src_root, page.path);
    auto doc = _read_source_document(file);
    if (exporter_.wants_source_html()) {
        exporter_.record_source_html(doc->html());
    }
    // An absent or empty slug falls back to the file name, so "pages/contact.html" gives
    // "contact". Either form is checked before it becomes part of an output path.
    std::string slug = page.slug && !page.slug->empty() ? *page.slug : file.stem().string();
    check_output_name(slug);
    std::string out_path = adapter_.out_landing_template(slug);
    // A framed or templated page keeps only its main content: the scripts
    // that the template's frame does not load follow it, as rewritten below.
    // A copied page keeps them where they are.
    const LandingForm form = _landing_form(page);
    std::vector<const Node*> own_scripts;
    if (form != LandingForm::copied) {
        // The scripts must be picked before the links are rewritten, because they are compared by
        // source address. "./js/site.js" on the home page and "../js/site.js" here both give the
        // key "src:js/site.js"; a rewritten address would no longer match.
        own_scripts = _page_own_scripts(*doc->root());
    }
    // An engine that reads no markers gets a copied page without them: taken
    // out in the walk that rewrites the links, cheaper than in the text.
    const bool drop_markers = form == LandingForm::copied && !exporter_.reads_markers();
    // Framed and templated pages keep their markers here, since the extraction below still has to
    // find the partials and the main content by them.
    rewriter_.rewrite_links_and_asset_urls_in(*doc->root(), &out_path, drop_markers);
    std::vector<std::string> own_texts;
    own_texts.reserve(own_scripts.size());
    // The nodes belong to the page's tree, which the extraction below changes, so their rewritten
    // markup is copied out as text first.
    for (const Node* script : own_scripts) {
        own_texts.push_back(text::trim(script->outer_html()));
    }
    auto with_own_scripts = [own = text::join(own_texts, "\n")](const std::string& main) {
        return own.empty() ? main : main + "\n" + own;
    };

    switch (form) {
        case LandingForm::copied: {
            // The operands of + may be evaluated in either order, so the header gets a statement
            // of its own to come first.
            std::string header = _landing_template_header(slug);  // before the body's fix-up
            _write_template(out_path, header + rewriter_.postprocess(doc->html()), true);
            break;
        }
        case LandingForm::framed: {
            std::string header = _landing_template_header(slug);
            Extraction page_parts = rewriter_.extract_partials_and_main(
                *doc, &partials_, {.collect_body_remainder = true, .preserve_main_wrapper = true});
            _partial_intake(page_parts.partials, partials_, true);
            // A framed page takes only the link and asset step; conditionals, loops and binds are
            // not applied, unlike in the templated form.
            std::string main =
                rewriter_.rewrite_links_and_asset_urls(with_own_scripts(page_parts.main));
            _write_template(out_path, header + rewriter_.finish(main), true);
            break;
        }
        case LandingForm::templated: {
            // Overrides leave the tree before the general extraction, which would otherwise meet
            // them as ordinary partials.
            _extract_partial_overrides(*doc, out_path, slug);
            Extraction page_parts =
                rewriter_.extract_partials_and_main(*doc, &partials_,
                                                    {.collect_body_remainder = true,
                                                     .preserve_content_wrapper = true,
                                                     .preserve_main_wrapper = true});
            _partial_intake(page_parts.partials, partials_, true);
            _write_template(out_path, rewriter_.finish(rewriter_.body_pipeline(
                                          with_own_scripts(page_parts.main), true)));
            break;
        }
    }
}

void MoxalConverter::_convert_search_page(const PageSpec& page, const fs::path& src_root) {
    std::string html = _read_source_html(_path_inside(src_root, page.path));
    exporter_.record_source_html(html);
    html = rewriter_.rewrite_links_and_asset_urls(html);
    // An engine without a search template gets no file, but the exporter has already been given
    // the page's source.
    std::optional<std::string> out_path = adapter_.out_search_template();
    if (!out_path) {
        return;
    }
    const bool markup_only = _search_form() == SearchForm::markup_only;
    Extraction page_parts =
        rewriter_.extract_partials_and_main(html, &partials_,
                                            {.collect_body_remainder = true,
                                             .preserve_content_wrapper = markup_only,
                                             .preserve_main_wrapper = true});
    _partial_intake(page_parts.partials, partials_, true);
    std::string main = page_parts.main;
    if (!markup_only) {
        // Conditionals, loops and binds run in the same order as in the body pipeline. A
        // markup-only form skips all three and has its block markers removed instead.
        main = rewriter_.apply_binds_in_html(
            rewriter_.apply_loops(rewriter_.apply_conditionals(main)));
    }
    main = rewriter_.rewrite_links_and_asset_urls(main);
    if (markup_only) {
        main = rewriter_.strip_all_block_markers(main);
    }
    _write_template(*out_path, rewriter_.finish(main));
}

}  // namespace moxal
