// The page rewriter's groups of steps: the body pipeline (also for a section
// list page) and the finishing of a page.
#include "core/engines/converter/page_rewriter.h"

#include "core/engines/converter/markers.h"
#include "core/util/text.h"

namespace moxal {

using namespace converter_detail;

PageRewriter::PageRewriter(EngineAdapter& adapter, ThemeExporter& exporter)
    : adapter_(adapter), exporter_(exporter) {}

namespace {

bool mentions_asset_root(std::string_view html) {
    for (std::string_view prefix : kAssetRootPrefixes) {
        if (text::contains(html, prefix)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string PageRewriter::body_pipeline(const std::string& html, bool strip_block_markers) {
    // The text comes from the document tree, so it is already in the tree's
    // written form: a step with nothing to change would parse it and write it
    // back unchanged. Such steps are left out; the text test is conservative
    // (a marker name or asset folder anywhere in the text runs the step).
    std::string out = html;
    if (text::contains(out, if_attr)) {
        out = apply_conditionals(out);
    }
    if (text::contains(out, loop_attr)) {
        out = apply_loops(out);
    }
    if (text::contains(out, bind_attr)) {
        out = apply_binds_in_html(out);
    }
    // Links come out as the engine's page addresses, which name no asset
    // folder: whether asset URLs need rewriting shows before the links step.
    const bool links = text::contains(out, link_attr) || text::contains(out, "<a");
    // A static folder may have any name: with static folders, any relative
    // URL may be one of their files.
    const bool assets = !static_folders_.empty() || mentions_asset_root(out);
    if (links && assets) {
        out = rewrite_links_and_asset_urls(out);
    } else if (links) {
        out = rewrite_moxal_links(out);
    } else if (assets) {
        out = rewrite_asset_urls(out);
    }
    if (strip_block_markers && text::contains(out, block_attr)) {
        out = strip_all_block_markers(out);
    }
    return out;
}

std::string PageRewriter::list_page_pipeline(const std::string& main, const SectionEntry& folder,
                                             const std::string& preferred_loop, bool paginated) {
    list_page_ =
        ListPage{&folder, _list_loop_collection(main, text::trim(preferred_loop)), paginated};
    struct Reset {
        std::optional<ListPage>& page;
        ~Reset() { page.reset(); }
    } reset{list_page_};
    return body_pipeline(main, true);
}

std::string PageRewriter::finish(const std::string& main_html) {
    return postprocess(adapter_.wrap_main(main_html));
}

}  // namespace moxal
