// No data-moxal-* attribute in a finished theme: the attributes go from start
// tags, template code and text stay as they are.
#include "core/engines/converter/marker_removal.h"
#include "pipeline_fixture.h"

namespace moxal::test {
namespace {

// The remover cuts attributes out of the text instead of parsing and rewriting it, so unquoted
// values, capitals and template code come back unchanged. The white space before a removed
// attribute goes with it: `<DIV DATA-MOXAL-BLOCK="main"/>` becomes `<DIV/>`.
TEST(MarkerRemoval, OnlyMarkerAttributesOfStartTagsGo) {
    struct Case {
        const char* in;
        const char* out;
    };
    // The hard part is finding where a value and a tag end. In `{a > b}` and "x >" the bracket
    // does not close the tag, and a "<" followed by a space does not open one. A marker value with
    // no closing quote runs to the end of the input, leaving just "<p".
    const Case cases[] = {
        {R"(<ul class="a" data-moxal-translate="posts">x</ul>)", R"(<ul class="a">x</ul>)"},
        {R"(<header data-moxal-partial='nav' id=n data-moxal-menu>)", R"(<header id=n>)"},
        {R"(<DIV DATA-MOXAL-BLOCK="main"/>)", R"(<DIV/>)"},
        {R"(<a href="{{ .Permalink }}" {{ with .X }}data-x="{{ . }}"{{ end }} data-moxal-link="a">)",
         R"(<a href="{{ .Permalink }}" {{ with .X }}data-x="{{ . }}"{{ end }}>)"},
        {R"(<img src={item.src} data-moxal-bind={a > b} alt="x >">)",
         R"(<img src={item.src} alt="x >">)"},
        {R"(<a href="<?php echo esc_url('/x'); ?>" data-moxal-link="x">)",
         R"(<a href="<?php echo esc_url('/x'); ?>">)"},
        // A literal form quoting its string inside a value of the same quote.
        {R"(<p style="--a: '{{ "{{" }} s }}'" title='{% raw %}{{ '{x}' }}{% endraw %}' )"
         R"(data-moxal-bind="x"><i data-moxal-if="a"></i>)",
         R"(<p style="--a: '{{ "{{" }} s }}'" title='{% raw %}{{ '{x}' }}{% endraw %}'><i></i>)"},
        // Text, escaped samples and script bodies are not markup.
        {R"(<p>data-moxal-bind="x" &lt;p data-moxal-bind="x"&gt;</p>)",
         R"(<p>data-moxal-bind="x" &lt;p data-moxal-bind="x"&gt;</p>)"},
        {R"(<script>var s = '<p data-moxal-bind="x">';</script><i data-moxal-if="a"></i>)",
         R"(<script>var s = '<p data-moxal-bind="x">';</script><i></i>)"},
        {"a < b data-moxal-x=\"1\"", "a < b data-moxal-x=\"1\""},
        {"<p data-moxal-bind=\"unterminated", "<p"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(remove_marker_attributes(c.in), c.out);
    }
}

// The search is for the bare prefix, last hyphen included, so "data-moxal" alone is not enough. It
// looks at text as well as tags, which means it can still answer true for content the remover
// rightly leaves alone.
TEST(MarkerRemoval, MarkersAreFoundInAnyCaseAnywhere) {
    const std::pair<const char*, bool> cases[] = {
        {"", false},
        {"data-moxal-", true},
        {"<p DATA-Moxal-bind=x>", true},
        {"x-y--data-moxal-", true},
        {"a-b-c-d data-moxa-l data-moxal", false},
        {"<p data-moxa1-bind>", false},
    };
    for (const auto& [text, held] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(holds_marker(text), held);
    }
}

class MarkerRemovalRun : public PipelineTest {};

TEST_F(MarkerRemovalRun, NoTemplateFileOfTheThemeKeepsAMarker) {
    file("index.html", page(R"(<ul data-moxal-loop="posts" data-moxal-translate="site.posts">)"
                            R"(<li data-moxal-bind="title">x</li></ul>)"));
    manifest(R"({"engine": "hugo", "pages": [{"path": "index.html", "role": "home"}]})");
    Rig rig("hugo");
    run(rig);
    // Hugo reads no markers: it is given the page without them.
    EXPECT_FALSE(text::contains(rig.exporter.templates.begin()->second, "data-moxal-"));
    // Whatever else the theme holds goes through the last pass.
    fs_utils::write_text_file(
        theme() / "layouts" / "home.html",
        R"(<ul data-moxal-loop="posts"><li data-moxal-bind="title">x</li></ul>)");
    fs_utils::write_text_file(theme() / "static" / "notes.txt", "data-moxal-x=\"1\"");
    // Both files were written after the run, so nothing but this call can have cleaned home.html.
    remove_markers_from_theme(theme());
    EXPECT_FALSE(text::contains(fs_utils::read_file_bytes(theme() / "layouts" / "home.html"),
                                "data-moxal-"));
    EXPECT_EQ(fs_utils::read_file_bytes(theme() / "static" / "notes.txt"), "data-moxal-x=\"1\"");
}

// Follows markers through both routes into the theme: templates written by the exporter and files
// copied from a static folder. The guide in docs is no page of the manifest, yet its HTML has to
// come out without markers, while the text file beside it keeps its bytes.
TEST_F(MarkerRemovalRun, FilesTheConversionWroteOrCopiedLoseTheirMarkers) {
    file("index.html",
         page(R"(<ul data-moxal-loop="posts"><li data-moxal-bind="title">x</li></ul>)"));
    file("about.html", page(R"(<h1 data-moxal-bind="title">About</h1>)"));
    file("docs/guide.html", R"(<p data-moxal-bind="title">A guide</p>)");
    file("docs/notes.txt", R"(data-moxal-x="1")");
    manifest(R"({"engine": "wordpress", "staticFolders": [{"path": "docs"}],
                 "pages": [{"path": "index.html", "role": "home"},
                           {"path": "about.html", "role": "landing_page", "slug": "about"}]})");
    Rig rig("wordpress");  // an engine that is given the pages with their markers
    // Set before the run so that the exporter puts its templates on disk inside the theme, where
    // template_file finds them again below.
    rig.exporter.write_into = theme();
    run(rig);
    int marked = 0;
    for (const auto& [path, content] : rig.exporter.templates) {
        SCOPED_TRACE(path);
        // The exporter's copy in memory shows what the engine was given, the file on disk what was
        // left at the end of the run.
        marked += text::contains(content, "data-moxal-") ? 1 : 0;
        EXPECT_FALSE(text::contains(fs_utils::read_file_bytes(rig.exporter.template_file(path)),
                                    "data-moxal-"));
    }
    // Without at least one template that arrived with markers, the clean files above would prove
    // nothing about their removal.
    EXPECT_GT(marked, 0);
    EXPECT_EQ(fs_utils::read_file_bytes(theme() / "static" / "docs" / "guide.html"),
              "<p>A guide</p>");
    EXPECT_EQ(fs_utils::read_file_bytes(theme() / "static" / "docs" / "notes.txt"),
              R"(data-moxal-x="1")");
}

}  // namespace
}  // namespace moxal::test
