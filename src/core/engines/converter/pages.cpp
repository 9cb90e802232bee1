// The single pages of a template: home page (with the scaffold layout), the
// default page layout, landing pages and search pages.
#include <algorithm>

#include "core/engines/converter/moxal_converter.h"
#include "core/util/text.h"

namespace moxal {

namespace fs = std::filesystem;

void MoxalConverter::_convert_home_page(const PageSpec& page, const fs::path& src_root) {
    std::string html = _read_source_html(_path_inside(src_root, page.path));
    exporter_.record_source_html(html);
    Extraction page_parts =
        _extract_partials_and_main(html, &partials_, {.collect_body_remainder = true});
    _partial_intake(page_parts.partials, partials_, true);
    std::string main = _finish(_body_pipeline(page_parts.main, false));
    _write_template(adapter_.out_home_template(), main);

    if (!page.scaffold) {
        return;
    }
    _write_layout("base", _postprocess(_build_scaffold_layout(html)));
    std::vector<std::string> names = _scaffold_default_includes();
    if (!names.empty()) {
        exporter_.ensure_default_includes(names);
    }
}

namespace {

bool contains_menu_marker(const PartialRegister& partials, const std::string& name) {
    const std::string* content = partials.find(name);
    return content != nullptr && text::contains(*content, "data-moxal-menu");
}

bool any_page_exposes_navigation(const Manifest& manifest) {
    return std::any_of(manifest.pages.begin(), manifest.pages.end(),
                       [](const PageSpec& page) { return page.exposeNavigation; });
}

}  // namespace

std::vector<std::string> MoxalConverter::_scaffold_default_includes() const {
    std::vector<std::string> names;
    if (is("publii")) {
        return names;
    }
    for (const auto& [name, content] : partials_.entries()) {
        if (name == "nav" || name == "footer" || name == "scripts") {
            names.push_back(name);
        }
    }
    if (!is("wordpress")) {
        return names;
    }
    if (manifest_.sidebar_enabled() && partials_.contains("sidebar")) {
        names.push_back("sidebar");
    }
    if (any_page_exposes_navigation(manifest_)) {
        for (const char* name : {"nav", "footer"}) {
            if (contains_menu_marker(partials_, name) &&
                std::find(names.begin(), names.end(), name) == names.end()) {
                names.push_back(name);
            }
        }
    }
    return names;
}

std::vector<std::string> MoxalConverter::_wordpress_late_includes() const {
    std::vector<std::string> names;
    if (manifest_.sidebar_enabled() && partials_.contains("sidebar")) {
        names.push_back("sidebar");
    }
    if (any_page_exposes_navigation(manifest_)) {
        for (const char* name : {"nav", "footer"}) {
            if (contains_menu_marker(partials_, name)) {
                names.push_back(name);
            }
        }
    }
    return names;
}

void MoxalConverter::_convert_default_page_layout(const fs::path& src_root) {
    std::optional<fs::path> path = _first_existing(src_root, {"page.html", "single.html"});
    if (!path) {
        return;
    }
    std::string html = _read_source_html(*path);
    exporter_.record_source_html(html);
    Extraction page_parts =
        _extract_partials_and_main(html, &partials_, {.preserve_content_wrapper = true});
    _partial_intake(page_parts.partials, partials_, true);
    std::string main = _collapse_content_body_to_dot_content(page_parts.main);
    _write_layout("single", _finish(_body_pipeline(main, true)));
}

void MoxalConverter::_convert_landing_page(const PageSpec& page, const fs::path& src_root) {
    fs::path file = _path_inside(src_root, page.path);
    std::string html = _read_source_html(file);
    exporter_.record_source_html(html);
    html = _rewrite_moxal_links(html);
    if (!is("jekyll")) {
        html = _rewrite_asset_urls(html);
    }
    std::string slug = page.slug && !page.slug->empty() ? *page.slug : file.stem().string();
    _check_output_name(slug);
    std::string out_path = adapter_.out_landing_template(slug);

    if (is("wordpress")) {
        std::string header = _landing_template_header(slug);
        if (page.defaultLandingPage.value_or(false)) {
            _write_template(out_path, header + _postprocess(html), true);
            return;
        }
        Extraction page_parts = _extract_partials_and_main(
            html, &partials_, {.collect_body_remainder = true, .preserve_main_wrapper = true});
        _partial_intake(page_parts.partials, partials_, true);
        std::string main = _rewrite_asset_urls(_rewrite_moxal_links(page_parts.main));
        _write_template(out_path, header + _finish(main), true);
    } else if (is("publii")) {
        html = _extract_publii_landing_partial_overrides(html, out_path, slug);
        Extraction page_parts = _extract_partials_and_main(html, &partials_,
                                                           {.collect_body_remainder = true,
                                                            .preserve_content_wrapper = true,
                                                            .preserve_main_wrapper = true});
        _partial_intake(page_parts.partials, partials_, true);
        _write_template(out_path, _finish(_body_pipeline(page_parts.main, true)));
    } else {
        _write_template(out_path, _postprocess(html), true);
    }
}

void MoxalConverter::_convert_search_page(const PageSpec& page, const fs::path& src_root) {
    std::string html = _read_source_html(_path_inside(src_root, page.path));
    exporter_.record_source_html(html);
    html = _rewrite_asset_urls(_rewrite_moxal_links(html));
    bool publii = is("publii");
    if (!publii && !is("wordpress")) {
        return;
    }
    std::string out_path = _search_template_path();
    Extraction page_parts = _extract_partials_and_main(html, &partials_,
                                                       {.collect_body_remainder = true,
                                                        .preserve_content_wrapper = publii,
                                                        .preserve_main_wrapper = true});
    _partial_intake(page_parts.partials, partials_, true);
    std::string main = page_parts.main;
    if (!publii) {
        main = _apply_binds_in_html(_apply_loops(_apply_conditionals(main)));
    }
    main = _rewrite_asset_urls(_rewrite_moxal_links(main));
    if (publii) {
        main = _strip_all_block_markers(main);
    }
    _write_template(out_path, _finish(main));
}

}  // namespace moxal
