// Content sections: list and single templates, extra single layouts, and the
// post layout and post index of posts folders. Where each page goes is the
// adapter's choice (capabilities.cpp).
#include "core/engines/converter/moxal_converter.h"
#include "core/engines/converter/output_names.h"
#include "core/engines/converter/section_rules.h"
#include "core/engines/converter/tree_helpers.h"
#include "core/util/regex.h"
#include "core/util/text.h"

namespace moxal {

namespace fs = std::filesystem;
using converter_detail::parse;

std::string MoxalConverter::_section_main(const std::string& html, PartialRegister& partials) {
    auto doc = parse(html);
    return _section_main(*doc, partials);
}

std::string MoxalConverter::_section_main(html::Document& doc, PartialRegister& partials) {
    // The same register goes to the extraction, which passes over names it holds, and to the
    // intake, which writes and adds the new ones. A partial shared by several sections is
    // therefore written once, from the first page that defines it.
    Extraction page_parts =
        rewriter_.extract_partials_and_main(doc, &partials, {.preserve_content_wrapper = true});
    _partial_intake(page_parts.partials, partials, false);
    return page_parts.main;
}

void MoxalConverter::_convert_section(const std::string& section, const fs::path& src_root,
                                      PartialRegister& partials, const Json* entry) {
    // Checked before the name is used to build source paths and output names; a section that
    // climbs out of the theme folder throws here.
    check_output_name(section);
    const std::string& s = section;
    // The first existing candidate wins, so list/index.html hides list.html, and the section's own
    // index.html is the last resort.
    std::optional<fs::path> list =
        _first_existing(src_root, {s + "/list/index.html", s + "/list.html", s + "/index.html"});
    std::optional<fs::path> single =
        _first_existing(src_root, {s + "/single/index.html", s + "/single.html"});
    // The page.html at the source root stands in for a section without a single page of its own.
    std::optional<fs::path> page = _first_existing(src_root, {"page.html"});
    exporter_.copy_section_content(src_root, section);

    const SectionEntry folder{section, entry};
    if (list) {
        _write_section_list(folder, *list, partials);
    }
    if (single || page) {
        _write_section_single(folder, single ? *single : *page, partials);
    }
    if (entry != nullptr && entry->is_object()) {
        _write_extra_layouts(section, src_root, partials, *entry);
    }
}

bool MoxalConverter::_holds_pagination_partial(const std::string& html) {
    // Searches the source text, not the tree, because the extraction replaces the marked elements
    // with includes. Blanks around "=", either quote and any letter case match, as in
    // DATA-MOXAL-PARTIAL = 'pagination'.
    static const Regex pagination_re(R"(data-moxal-partial\s*=\s*["']pagination["'])",
                                     Regex::IgnoreCase);
    return pagination_re.search(html);
}

void MoxalConverter::_write_section_list(const SectionEntry& folder, const fs::path& path,
                                         PartialRegister& partials) {
    std::string html;
    auto doc = _read_source_document(path, &html);
    std::vector<OutputTarget> targets = _section_list_targets(folder);
    const bool paginated = _holds_pagination_partial(html);
    if (paginated) {
        // May change the targets, so it has to come before the first target's name is used for the
        // overrides.
        _use_paginated_list(folder.section, targets);
    }
    if (!targets.empty()) {
        // Works on the tree before _section_main reads it, so the overridden elements are gone
        // from the main content. The overrides are tied to the first target only.
        _extract_partial_overrides(*doc, targets.front().name, folder.section + "-list");
    }

    std::string main = _section_main(*doc, partials);
    std::string loop_name = folder.section;
    // Without a name from the adapter, the loop keeps the section's name. Otherwise the markup and
    // loop_name change together, since the pipeline below receives both.
    if (std::optional<std::string> retargeted = adapter_.section_list_loop_name(folder)) {
        main = retarget_loop_name(main, folder.section, *retargeted);
        loop_name = *retargeted;
    }
    main = rewriter_.list_page_pipeline(main, folder, loop_name, paginated);
    for (const OutputTarget& target : targets) {
        _write_page(target, main,
                    [&](std::string text) { return _section_list_text(std::move(text), folder); });
    }
}

void MoxalConverter::_write_section_single(const SectionEntry& folder, const fs::path& path,
                                           PartialRegister& partials) {
    auto doc = _read_source_document(path);
    std::vector<OutputTarget> targets = _section_single_targets(folder);
    if (!targets.empty()) {
        _extract_partial_overrides(*doc, targets.front().name, folder.section + "-post");
    }
    std::string main = _section_main(*doc, partials);
    // The content body is collapsed first, so the body pipeline works on the reduced markup.
    main = rewriter_.body_pipeline(rewriter_.collapse_content_body_to_dot_content(main), true);
    for (const OutputTarget& target : targets) {
        _write_page(target, main);
    }
}

void MoxalConverter::_write_page(const OutputTarget& target, const std::string& main,
                                 const std::function<std::string(std::string)>& complete) {
    // The kinds differ in their last step: templates and layouts go through finish, a partial only
    // through postprocess. The completing function is applied to templates alone, after finish,
    // and may be empty. As main is not changed, it can serve several targets in turn.
    switch (target.kind) {
        case OutputTarget::Kind::template_file: {
            std::string text = rewriter_.finish(main);
            _write_template(target.name, complete ? complete(std::move(text)) : text);
            break;
        }
        case OutputTarget::Kind::layout:
            _write_layout(target.name, rewriter_.finish(main));
            break;
        case OutputTarget::Kind::partial:
            _write_partial(target.name, rewriter_.postprocess(main));
            break;
    }
}

void MoxalConverter::_write_extra_layouts(const std::string& section, const fs::path& src_root,
                                          PartialRegister& partials, const Json& entry) {
    auto layouts = entry.find("singleLayouts");
    if (layouts == entry.end() || !layouts->is_array()) {
        return;
    }
    for (const Json& layout : *layouts) {
        std::string path = text::trim(json_string(layout, "path"));
        if (path.empty()) {
            continue;
        }
        std::string name = text::trim(json_string(layout, "name"));
        if (name.empty()) {
            // Backslashes are turned first so that stem() finds the file name on every platform:
            // "layouts\Wide Page.html" gives "Wide Page", whose slug is "wide-page".
            name = fs::path(text::replace_all(path, "\\", "/")).stem().string();
        }
        // A path that climbs out of the source root throws and ends the conversion of this
        // section, while a file that does not exist is merely skipped.
        fs::path file = _path_inside(src_root, path);
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) {
            continue;
        }
        // Partials the page defines are written and registered here, even when the name turns out
        // to leave no slug and the layout itself is skipped.
        std::string main = _section_main(*_read_source_document(file), partials);
        main = rewriter_.body_pipeline(rewriter_.collapse_content_body_to_dot_content(main), true);
        std::string slug = normalize_layout_slug(name);
        if (slug.empty()) {
            continue;
        }
        _write_page(_extra_layout_target(section, slug), main);
    }
}

void MoxalConverter::_convert_post_layout(const std::string& section, const fs::path& src_root,
                                          PartialRegister& partials) {
    check_output_name(section);
    // The section's own single page comes first, then page.html and single.html at the source
    // root.
    std::optional<fs::path> path = _first_existing(
        src_root,
        {section + "/single/index.html", section + "/single.html", "page.html", "single.html"});
    if (!path) {
        return;
    }
    std::string main = _section_main(*_read_source_document(*path), partials);
    main = rewriter_.body_pipeline(rewriter_.collapse_content_body_to_dot_content(main), true);
    // The layout is named "post" whatever the section is called.
    _write_layout("post", rewriter_.finish(main));
}

void MoxalConverter::_convert_post_index(const Json& entry, const fs::path& src_root,
                                         PartialRegister& partials) {
    std::string section = section_name(json_string(entry, "path"));
    if (section.empty()) {
        return;
    }
    check_output_name(section);
    // Here list.html goes before list/index.html, the reverse of _convert_section, and the
    // section's index.html is not considered.
    std::optional<fs::path> path =
        _first_existing(src_root, {section + "/list.html", section + "/list/index.html"});
    if (!path) {
        return;
    }
    const SectionEntry list_folder{section, &entry};
    std::string html;
    auto doc = _read_source_document(*path, &html);
    const bool paginated = _holds_pagination_partial(html);
    std::string main = rewriter_.list_page_pipeline(_section_main(*doc, partials), list_folder,
                                                    section, paginated);
    // The index is placed beside the home template: "templates/index.html" leads to
    // "templates/post_index.html", and a home template without a folder to plain
    // "post_index.html".
    std::string folder = fs::path(adapter_.out_home_template()).parent_path().generic_string();
    std::vector<OutputTarget> targets{OutputTarget::template_file(
        folder.empty() || folder == "." ? "post_index.html" : folder + "/post_index.html")};
    if (paginated) {
        _use_paginated_list(section, targets);  // the engine's paginated page may go elsewhere
    }
    // Read only after the pagination step, which may have changed the target.
    const std::string out_path = targets.front().name;
    // The main content is wrapped before the list text is completed, and postprocess runs last so
    // that it also covers what those two steps add.
    std::string text = _section_list_text(adapter_.wrap_main(main), list_folder);
    _write_template(out_path, rewriter_.postprocess(text));
}

}  // namespace moxal
