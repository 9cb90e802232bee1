// Reading template pages: strict UTF-8, then the ignored elements removed.
#include "core/engines/converter/moxal_converter.h"
#include "core/engines/converter/tree_helpers.h"
#include "core/engines/sample_only.h"
#include "core/html/walk.h"
#include "core/util/fs_utils.h"

namespace moxal {

namespace fs = std::filesystem;
using namespace converter_detail;

// A page may be read more than once (page.html stands in for every section
// without a single page); files do not change during a run. A page's text is
// kept once somebody asked for it.
const std::string* MoxalConverter::_cached_source(const fs::path& path) const {
    auto cached = source_cache_.find(path.lexically_normal().string());
    return cached == source_cache_.end() ? nullptr : &cached->second;
}

std::unique_ptr<html::Document> MoxalConverter::_read_source_document(const fs::path& path,
                                                                      std::string* text) {
    rewriter_.set_source_page(path);
    if (const std::string* cached = _cached_source(path)) {
        if (text != nullptr) {
            *text = *cached;
        }
        return parse(*cached);
    }
    // The prepared tree goes on to the caller as it is: its written text
    // would read back as the same tree.
    auto doc = rewriter_.prepare_source_document(fs_utils::read_utf8_file(path));
    if (text != nullptr) {
        *text = doc->html();
        source_cache_.emplace(path.lexically_normal().string(), *text);
    }
    return doc;
}

std::string MoxalConverter::_read_source_html(const fs::path& path) {
    if (const std::string* cached = _cached_source(path)) {
        rewriter_.set_source_page(path);
        return *cached;
    }
    std::string text;
    _read_source_document(path, &text);
    return text;
}

std::string PageRewriter::prepare_source_html(const std::string& html) {
    if (html.empty()) {
        return html;
    }
    return prepare_source_document(html)->html();
}

std::unique_ptr<html::Document> PageRewriter::prepare_source_document(const std::string& html) {
    auto doc = parse(html);
    _remove_ignored_and_escape_literals(*doc->root());
    return doc;
}

void PageRewriter::_remove_ignored_nodes(html::Node& root) {
    html::walk_elements(root, [](html::Node& element) {
        if (is_sample_only_element(element)) {
            element.remove();  // with its content, which the walk passes over
        }
        return html::Walk::Into;
    });
}

}  // namespace moxal
