// The engine-free parts of verify: the checks on built pages, the sample
// content taken from a template, the preview server's answers and the change
// watch.
#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "core/project/manifest.h"
#include "core/util/fs_utils.h"
#include "core/verify/change_watch.h"
#include "core/verify/expectations.h"
#include "core/verify/sample_content.h"
#include "core/verify/site_checks.h"
#include "core/verify/static_server.h"
#include "support/test_paths.h"

namespace moxal::verify {
namespace {

namespace fs = std::filesystem;

// The fixture behind the tests for expectations, site checks and sample content. Its manifest and
// input determine the names, signatures, titles and dates expected below, so a change there has to
// be matched here.
fs::path clean_project() {
    return test::source_dir() / "tests" / "e2e" / "data" / "verify-clean";
}

SiteExpectations clean_expectations() {
    Manifest manifest = Manifest::load(clean_project() / "manifest.json");
    return expectations_of(manifest, clean_project() / "input", "hugo");
}

TEST(VerifyExpectations, PartialsAndLoopsOfTheTemplate) {
    SiteExpectations e = clean_expectations();
    std::vector<std::string> partials;
    for (const NamedSignature& p : e.partials) {
        // Joining name and signature into one string lets a single comparison check names,
        // signatures and order together.
        partials.push_back(p.name + " " + p.signature.describe());
    }
    EXPECT_EQ(partials, (std::vector<std::string>{"head head", "nav header.site-header",
                                                  "footer footer.site-footer"}));
    EXPECT_EQ(e.home_partials, (std::vector<std::string>{"head", "nav", "footer"}));
    std::vector<std::string> loops;
    for (const NamedSignature& l : e.loops) {
        loops.push_back(l.name + " " + l.signature.describe());
    }
    // Both loops carry the name blog and differ in their signature alone, so the name is not
    // enough to identify a loop.
    EXPECT_EQ(loops, (std::vector<std::string>{"blog div.cards", "blog ul.note-list"}));
}

// Each built page with the exact problems it must give.
TEST(VerifySiteChecks, ReportsEveryFaultOfABuiltPage) {
    fs_utils::TempDir site("moxal-site-");
    // The frame supplies a head, one nav and one footer, so a page built from it can fail only
    // through what is placed between the two halves.
    const std::string frame_start =
        "<html><head><title>t</title></head><body>"
        "<header class=\"site-header\"></header>";
    const std::string frame_end = "<footer class=\"site-footer\"></footer></body></html>";
    // Links to a folder count as resolved when its index.html exists, as /blog/ and about/ do on
    // the home page. On the blog page, ../missing/ leads from blog/ to a folder that was not
    // built, while the external, fragment and query-only links give no problem. In the stylesheet,
    // img/a.png is looked up beside the stylesheet itself and found, and gone.png is not.
    const std::map<std::string, std::string> pages{
        {"index.html", frame_start +
                           "<div class=\"cards\"><article></article></div>"
                           "<a href=\"/blog/\">b</a><a href=\"about/\">a</a>" +
                           frame_end},
        {"blog/index.html",
         frame_start +
             "<ul class=\"note-list\"></ul><a href=\"../missing/\">m</a>"
             "<img src=\"/assets/none.png\"><a href=\"https://example.org/x\">x</a>"
             "<a href=\"#top\">top</a><a href=\"?page=2\">next</a>" +
             frame_end},
        {"about/index.html", "<html><head></head><body><p data-moxal-bind=\"title\">x</p>" +
                                 std::string("<header class=\"site-header\"></header>") +
                                 "<header class=\"site-header\"></header></body></html>"},
        {"bare/index.html", "<html><head></head><body><p>no partials</p></body></html>"},
        {"assets/site.css", "a { background: url(\"img/a.png\") } b { background: url(gone.png) }"},
        {"assets/img/a.png", "png"},
    };
    for (const auto& [path, text] : pages) {
        fs_utils::write_text_file(site.path() / path, text);
    }
    std::map<std::string, std::vector<std::string>> got;
    // Keyed by page, so the comparison does not depend on the order of the reports.
    for (const PageReport& r : check_built_site(site.path(), clean_expectations())) {
        got[r.page] = r.problems;
    }
    // Pages without problems are reported with an empty list, and the image gets no report at all.
    // The about page lacks a footer and the bare page lacks each partial, yet neither is faulted
    // for it: a missing partial counts on the home page, a repeated one on other pages too.
    const std::map<std::string, std::vector<std::string>> expected{
        {"about/index.html",
         {"marker data-moxal-bind left in the page",
          "partial 'nav' (header.site-header) appears 2 times"}},
        {"assets/site.css", {"local URL 'gone.png' resolves to no built file"}},
        {"bare/index.html", {}},
        {"blog/index.html",
         {"local URL '../missing/' resolves to no built file",
          "local URL '/assets/none.png' resolves to no built file",
          "loop 'blog' (ul.note-list) shows no items"}},
        {"index.html", {}},
    };
    EXPECT_EQ(got, expected);

    // The home page must show the home template's partials.
    fs_utils::write_text_file(
        site.path() / "index.html",
        "<html><head></head><body><div class=\"cards\"><p></p></div></body></html>");
    // The rewritten page still has a head and an item inside div.cards, so just the nav and footer
    // partials are left to report.
    for (const PageReport& r : check_built_site(site.path(), clean_expectations())) {
        if (r.page == "index.html") {
            EXPECT_EQ(r.problems,
                      (std::vector<std::string>{
                          "partial 'nav' (header.site-header) is missing from the home page",
                          "partial 'footer' (footer.site-footer) is missing from the home page"}));
        }
    }
}

TEST(VerifySampleContent, OneEntryMoreThanTheSamplesShow) {
    Manifest manifest = Manifest::load(clean_project() / "manifest.json");
    SampleContent content = make_sample_content(manifest, clean_project() / "input", "hugo");
    EXPECT_EQ(content.site_title, "Quiet Notes");
    ASSERT_EQ(content.sections.size(), 1u);
    const SampleSection& blog = content.sections[0];
    EXPECT_EQ(blog.name, "blog");
    EXPECT_EQ(blog.title, "Notes");
    // With two entries to a page, the third entry asserted next is what makes a second page
    // necessary.
    EXPECT_EQ(blog.page_size, 2);
    ASSERT_EQ(blog.entries.size(), 3u);
    EXPECT_EQ(blog.entries[0].title, "On waiting");
    EXPECT_EQ(blog.entries[0].slug, "on-waiting");
    EXPECT_EQ(blog.entries[0].date, "2025-04-02");
    EXPECT_EQ(blog.entries[0].summary, "Why the second draft is the first real one.");
    EXPECT_EQ(blog.entries[0].image, "/assets/img/one.png");
    EXPECT_EQ(blog.entries[1].title, "Paper first");
    EXPECT_EQ(blog.entries[1].image, "/assets/img/two.png");
    EXPECT_EQ(blog.entries[1].date, "2025-03-26") << "a week before the first";
    // When the samples run out, the first one is used again, with a number added to its title and
    // slug so that the two entries stay distinct.
    EXPECT_EQ(blog.entries[2].title, "On waiting (2)");
    EXPECT_EQ(blog.entries[2].slug, "on-waiting-2");
    EXPECT_TRUE(content.pages.empty()) << "every linked site path is a section";
}

TEST(VerifyStaticServer, AnswersOnlyForFilesInsideTheSite) {
    fs_utils::TempDir dir("moxal-serve-");
    fs_utils::write_text_file(dir.path() / "site" / "index.html", "home");
    fs_utils::write_text_file(dir.path() / "site" / "blog" / "index.html", "blog");
    fs_utils::write_text_file(dir.path() / "site" / "a.css", "css");
    // This file exists one level above the served root, so a path that climbs out of the root
    // leads to something real and the 403 cannot be mistaken for a missing file.
    fs_utils::write_text_file(dir.path() / "secret.txt", "secret");
    const fs::path root = dir.path() / "site";
    struct Case {
        const char* target;
        int status;
        const char* body;
    };
    // A query is ignored when the file is looked up, and a folder is answered with its index.html
    // with or without the final slash. /blog/../../secret.txt climbs once to the root and once
    // past it; %2e%2e is the encoded form of two dots and is refused alike. A target that does not
    // start with a slash gives 400.
    for (const Case& c : std::vector<Case>{{"/", 200, "home"},
                                           {"/blog/?page=2", 200, "blog"},
                                           {"/blog", 200, "blog"},
                                           {"/a.css", 200, "css"},
                                           {"/../secret.txt", 403, nullptr},
                                           {"/blog/../../secret.txt", 403, nullptr},
                                           {"/%2e%2e/secret.txt", 403, nullptr},
                                           {"/nothing", 404, nullptr},
                                           {"secret.txt", 400, nullptr}}) {
        StaticResponse r = static_response(root, c.target);
        EXPECT_EQ(r.status, c.status) << c.target;
        // The error cases list no body, so their status alone is checked.
        if (c.body != nullptr) {
            EXPECT_EQ(r.body, c.body) << c.target;
        }
    }
    EXPECT_EQ(static_response(root, "/a.css").content_type, "text/css; charset=utf-8");
}

TEST(VerifyChangeWatch, NoticesAddedChangedAndRemovedFiles) {
    fs_utils::TempDir dir("moxal-watch-");
    fs_utils::write_text_file(dir.path() / "a.html", "a");
    ChangeWatch watch(dir.path());
    // The watch starts from the state found at construction, so a.html, written before it, is not
    // a change.
    EXPECT_FALSE(watch.changed());
    fs_utils::write_text_file(dir.path() / "sub" / "b.html", "b");
    EXPECT_TRUE(watch.changed());
    // Each call compares with the state seen by the call before, so one change is reported once.
    EXPECT_FALSE(watch.changed());
    // The new text differs in length as well as content, so the file has changed even if both
    // writes get the same time stamp.
    fs_utils::write_text_file(dir.path() / "a.html", "a longer text");
    EXPECT_TRUE(watch.changed());
    // The earlier calls have already taken in b.html, which makes its removal a change of its own,
    // inside a subfolder.
    fs::remove(dir.path() / "sub" / "b.html");
    EXPECT_TRUE(watch.changed());
}

}  // namespace
}  // namespace moxal::verify
