// Content sections: list and single templates with their engine branches,
// extra single layouts, and the Jekyll post layout and post index.
#include "core/engine_keys.h"
#include "core/engines/converter/moxal_converter.h"
#include "core/util/regex.h"
#include "core/util/text.h"

namespace moxal {

namespace fs = std::filesystem;

namespace {

std::string entry_role(const Json* entry) {
    return entry == nullptr ? std::string()
                            : text::to_lower(text::trim(json_string(*entry, "role")));
}

std::string entry_text(const Json* entry, std::string_view key) {
    return entry == nullptr ? std::string() : text::trim(json_string(*entry, key));
}

bool entry_flag(const Json* entry, std::string_view key) {
    if (entry == nullptr || !entry->is_object()) {
        return false;
    }
    auto it = entry->find(key);
    return it != entry->end() && json_truthy(*it);
}

// Jekyll's section pages carry their title and permalink in the front matter.
std::string jekyll_front_matter(const std::string& text, const Json* entry,
                                const std::string& section) {
    std::string title = entry_text(entry, "name");
    if (title.empty()) {
        title = section;
    }
    for (char& c : title) {
        if (c == '-' || c == '_') {
            c = ' ';
        }
    }
    std::string_view slug = section;
    while (slug.starts_with('/')) {
        slug.remove_prefix(1);
    }
    while (slug.ends_with('/')) {
        slug.remove_suffix(1);
    }
    const std::string from = "---\nlayout: default\n---\n";
    size_t at = text.find(from);
    if (at == std::string::npos) {
        return text;
    }
    std::string to = "---\ntitle: " + title_case(title) + "\nlayout: default\npermalink: /" +
                     std::string(slug) + "/\n---\n";
    return text.substr(0, at) + to + text.substr(at + from.size());
}

}  // namespace

std::string MoxalConverter::_section_main(const std::string& html, PartialRegister& partials) {
    Extraction page_parts =
        _extract_partials_and_main(html, &partials, {.preserve_content_wrapper = true});
    _partial_intake(page_parts.partials, partials, false);
    return page_parts.main;
}

void MoxalConverter::_convert_section(const std::string& section, const fs::path& src_root,
                                      PartialRegister& partials, const Json* entry) {
    _check_output_name(section);
    const std::string& s = section;
    std::optional<fs::path> list =
        _first_existing(src_root, {s + "/list/index.html", s + "/list.html", s + "/index.html"});
    std::optional<fs::path> single =
        _first_existing(src_root, {s + "/single/index.html", s + "/single.html"});
    std::optional<fs::path> page = _first_existing(src_root, {"page.html"});
    exporter_.copy_section_content(src_root, section);

    if (list) {
        _write_section_list(section, *list, partials, entry);
    }
    if (single || page) {
        _write_section_single(section, single ? *single : *page, partials, entry);
    }
    if (entry != nullptr && entry->is_object()) {
        _write_extra_layouts(section, src_root, partials, *entry);
    }
}

void MoxalConverter::_write_section_list(const std::string& section, const fs::path& path,
                                         PartialRegister& partials, const Json* entry) {
    static const Regex pagination_re(R"(data-moxal-partial\s*=\s*["']pagination["'])",
                                     Regex::IgnoreCase);
    const std::string role = entry_role(entry);
    std::string html = _read_source_html(path);
    std::string out_path = adapter_.out_section_list_template(section);
    if (is("astro") && pagination_re.search(html)) {
        out_path = _paginated_section_list_path(section, out_path);
    } else if (is("wordpress")) {
        std::string post_type = text::to_lower(entry_text(entry, "postType"));
        if (role == "posts") {
            out_path = "home.php";
        } else if (role == "post_type" && !post_type.empty()) {
            out_path = "archive-" + post_type + ".php";
        }
    } else if (is("publii")) {
        if (role == "posts") {
            out_path = "posts.hbs";
        }
        html = _extract_publii_landing_partial_overrides(html, out_path, section + "-list");
    }

    std::string main = _section_main(html, partials);
    if (is("publii") && role == "posts") {
        main = _retarget_loop_name(main, section, "posts");
    }
    main = _body_pipeline(main, true);
    if (is("pelican")) {
        std::vector<std::string> targets = _pelican_section_targets(entry, "list");
        if (targets.empty()) {
            targets.push_back(out_path);
        }
        for (const std::string& target : targets) {
            _write_template(target, _finish(main));
        }
        return;
    }
    std::string text = _finish(main);
    if (is("jekyll")) {
        text = jekyll_front_matter(text, entry, section);
    }
    _write_template(out_path, text);
}

void MoxalConverter::_write_section_single(const std::string& section, const fs::path& path,
                                           PartialRegister& partials, const Json* entry) {
    const std::string role = entry_role(entry);
    std::string html = _read_source_html(path);
    std::string publii_out;
    if (is("publii")) {
        publii_out = role == "posts" ? "post.hbs" : adapter_.out_section_single_template(section);
        html = _extract_publii_landing_partial_overrides(html, publii_out, section + "-post");
    }
    std::string main = _section_main(html, partials);
    main = _body_pipeline(_collapse_content_body_to_dot_content(main), true);

    if (is("wordpress")) {
        _write_wordpress_single(section, main, entry);
    } else if (is("jekyll")) {
        _write_layout(section, _finish(main));
    } else if (is("publii")) {
        _write_template(publii_out, _finish(main));
    } else if (is("pelican")) {
        std::vector<std::string> targets = _pelican_section_targets(entry, "single");
        if (targets.empty()) {
            targets.push_back(adapter_.out_section_single_template(section));
        }
        for (const std::string& target : targets) {
            _write_template(target, _finish(main));
        }
    } else {
        std::string out_path = adapter_.out_section_single_template(section);
        _write_template(out_path, _finish(main));
    }
}

void MoxalConverter::_write_wordpress_single(const std::string& section, const std::string& main,
                                             const Json* entry) {
    const std::string role = entry_role(entry);
    if (role == "posts") {
        _write_template("single.php", _finish(main));
        return;
    }
    if (role == "post_type") {
        std::string post_type = text::to_lower(entry_text(entry, "postType"));
        _write_template(post_type.empty() ? "single.php" : "single-" + post_type + ".php",
                        _finish(main));
        return;
    }
    bool as_global = entry_flag(entry, "singleAsGlobal");
    std::string part = entry_text(entry, "singleTemplatePart");
    if (as_global && !part.empty()) {
        _write_partial("single-" + part, _postprocess(main));
    } else if (as_global) {
        _write_template("single.php", _finish(main));
    } else {
        std::string out_path = adapter_.out_section_single_template(section);
        _write_template(out_path, _finish(main));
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
            name = fs::path(text::replace_all(path, "\\", "/")).stem().string();
        }
        fs::path file = _path_inside(src_root, path);
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) {
            continue;
        }
        std::string main = _section_main(_read_source_html(file), partials);
        main = _body_pipeline(_collapse_content_body_to_dot_content(main), true);
        std::string slug = _normalize_layout_slug(name);
        if (slug.empty()) {
            continue;
        }
        _write_extra_layout(section, slug, _finish(main));
    }
}

void MoxalConverter::_write_extra_layout(const std::string& section, const std::string& slug,
                                         const std::string& text) {
    if (is("hugo")) {
        std::string file_slug = slug.starts_with("single-") ? slug : "single-" + slug;
        _write_template(section + "/" + file_slug + ".html", text);
    } else if (is("jekyll")) {
        _write_layout(section + "-" + slug, text);
    } else if (is("eleventy")) {
        std::string suffix = slug.starts_with("single-") ? slug.substr(7) : slug;
        _write_layout(section + "_section_single_" + (suffix.empty() ? "variant" : suffix), text);
    } else {
        _write_template(section + "/" + slug + ".html", text);
    }
}

void MoxalConverter::_convert_post_layout(const std::string& section, const fs::path& src_root,
                                          PartialRegister& partials) {
    _check_output_name(section);
    std::optional<fs::path> path = _first_existing(
        src_root,
        {section + "/single/index.html", section + "/single.html", "page.html", "single.html"});
    if (!path) {
        return;
    }
    std::string main = _section_main(_read_source_html(*path), partials);
    main = _body_pipeline(_collapse_content_body_to_dot_content(main), true);
    _write_layout("post", _finish(main));
}

void MoxalConverter::_convert_post_index(const Json& entry, const fs::path& src_root,
                                         PartialRegister& partials) {
    std::string section = section_name(json_string(entry, "path"));
    if (section.empty()) {
        return;
    }
    _check_output_name(section);
    std::optional<fs::path> path =
        _first_existing(src_root, {section + "/list.html", section + "/list/index.html"});
    if (!path) {
        return;
    }
    std::string main = _body_pipeline(_section_main(_read_source_html(*path), partials), true);
    std::string folder = fs::path(adapter_.out_home_template()).parent_path().generic_string();
    std::string out_path =
        folder.empty() || folder == "." ? "post_index.html" : folder + "/post_index.html";
    std::string text = adapter_.wrap_main(main);
    if (is("jekyll")) {
        text = jekyll_front_matter(text, &entry, section);
    }
    _write_template(out_path, _postprocess(text));
}

}  // namespace moxal
