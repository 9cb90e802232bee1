// Bound dates: the pattern recognised in a sample date, and each engine's
// expression that prints a date in that pattern.
#include "core/engines/date_format.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/engines/astro/astro_adapter.h"
#include "core/engines/bind_keys.h"
#include "core/engines/eleventy/eleventy_adapter.h"
#include "core/engines/hugo/hugo_adapter.h"
#include "core/engines/jekyll/jekyll_adapter.h"
#include "core/engines/pelican/pelican_adapter.h"
#include "core/engines/publii/publii_adapter.h"
#include "core/engines/wordpress/wordpress_adapter.h"

namespace moxal {
namespace {

// Writes a recognised format with the strftime directives, so a test can compare order, padding
// and literal separators in one short string instead of looking into the DateFormat.
std::string strftime_of(const DateFormat& format) {
    return date_format_string(format, kStrftimeDirectives);
}

// Each sample goes through detection and is then printed back with strftime directives. The second
// string therefore proves the field order, the padding, the month's length and the text kept
// between the fields.
TEST(DateFormat, RecognisesTheSamplesPattern) {
    struct Case {
        const char* sample;
        const char* format;  // strftime directives
    };
    // A leading zero decides the padding: "04" gives %d and "4" gives %-d. In "September 24, 2023"
    // no other number shows a padding, and the result is the unpadded %-d. Month names match in
    // either case, and the dot in "Mar." stays as literal text. "May" is both a full and a short
    // name and counts as the full one, %B. Runs of blanks and line breaks shrink to one space, and
    // the ends are trimmed.
    const Case cases[] = {
        {"March 4, 2025", "%B %-d, %Y"},
        {"September 24, 2023", "%B %-d, %Y"},
        {"Mar 4, 2025", "%b %-d, %Y"},
        {"Mar. 04, 2025", "%b. %d, %Y"},
        {"4 March 2025", "%-d %B %Y"},
        {"04 mar 2025", "%d %b %Y"},
        {"2025 May 4", "%Y %B %-d"},
        {"  March\n   4,  2025 ", "%B %-d, %Y"},
        {"2025-03-04", "%Y-%m-%d"},
        {"2025/3/4", "%Y/%-m/%-d"},
        // Numbers only: a number above 12 is the day; otherwise "/" and "-"
        // put the month first and "." the day.
        {"24/03/2025", "%d/%m/%Y"},
        {"03/24/2025", "%m/%d/%Y"},
        {"04/03/2025", "%m/%d/%Y"},
        {"3-4-2025", "%-m-%-d-%Y"},
        {"4.3.2025", "%-d.%-m.%Y"},
        {"24.12.2025", "%d.%m.%Y"},
        // A two-digit number above 9 follows the other number's padding.
        {"12/4/2025", "%-m/%-d/%Y"},
        {"4/12/2025", "%-m/%-d/%Y"},
        {"12/04/2025", "%m/%d/%Y"},
    };
    for (const Case& c : cases) {
        std::optional<DateFormat> format = detect_date_format(c.sample);
        // The assertion leaves the test at the first sample that is not recognised, because the
        // next line reads the optional's value.
        ASSERT_TRUE(format.has_value()) << c.sample;
        EXPECT_EQ(strftime_of(*format), c.format) << c.sample;
    }
}

// A sample must be a date and nothing else: a weekday in front or a time behind is enough to
// reject it. A day, a month and a four-digit year are needed, so "March 2025" and "04/03/25" fail.
// Ranges count too: in "13/13/2025" neither number can be the month. "04/03-2025" fails because
// its two separators differ.
TEST(DateFormat, LeavesTextThatIsNoDate) {
    for (const char* sample :
         {"", "Yesterday", "March 2025", "March 32, 2025", "Marchy 4, 2025", "13/13/2025",
          "2025-13-01", "04/03/25", "04/03-2025", "Tuesday, March 4, 2025", "March 4, 2025 10:00",
          "4 March, March 2025", "1, 2, 2025", "12345/1/2025", "März 4, 2025"}) {
        EXPECT_FALSE(detect_date_format(sample).has_value()) << sample;
    }
    // Detection reports no match, but date_format_for_sample still has to return a format, so text
    // without a date gives the long form. Callers that use it need no empty case.
    EXPECT_EQ(date_format_for_sample("Posted recently"), DateFormat::long_form());
    EXPECT_EQ(strftime_of(DateFormat::long_form()), "%B %-d, %Y");
    EXPECT_EQ(strftime_of(DateFormat::iso()), "%Y-%m-%d");
}

TEST(BindKeys, AddressAndDateKeys) {
    // Blanks around the key and letter case do not matter. A key also counts when its last part,
    // after a dot, underscore or hyphen, is "url", as in "author_url". The separator is needed:
    // "curl" below ends in the same letters and is refused.
    for (const char* key : {"url", " Link ", "permalink", "href", "author.url", "author_url",
                            "website-url", "source.URL"}) {
        EXPECT_TRUE(is_url_bind_key(key)) << key;
    }
    for (const char* key : {"category", "title", "image", "urls", "curl", "date", ""}) {
        EXPECT_FALSE(is_url_bind_key(key)) << key;
    }
    // Date keys are a closer match than address keys: "publish_date" and "publishdate" pass, while
    // "updated" and "dates" fail although both contain "date".
    for (const char* key : {"date", " Date", "publish_date", "publishdate"}) {
        EXPECT_TRUE(is_date_bind_key(key)) << key;
    }
    for (const char* key : {"updated", "dates", "title"}) {
        EXPECT_FALSE(is_date_bind_key(key)) << key;
    }
}

// Builds the adapter for an engine name used in the table below. A name that matches no branch
// gives the WordPress adapter, so a misspelt engine shows up as a wrong expression and not as an
// error.
std::unique_ptr<EngineAdapter> adapter_for(const std::string& engine) {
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
    return std::make_unique<WordPressAdapter>();
}

// Each engine spells the fields in its own date language; "04/03/2025"
// shows that the padding and the order come through.
TEST(DateBindExpressions, EachEngineFormatsInItsOwnLanguage) {
    struct Case {
        const char* engine;
        const char* sample;
        bool in_loop;
        const char* expr;
    };
    // Take "04/03/2025": neither number is above 12 and the separator is "/", so the month comes
    // first and both fields are padded. Hugo writes that as 01/02/2006, Eleventy as %m/%d/%Y and
    // Publii as MM/DD/YYYY. "4.3.2025" puts the day first without padding, hence j.n.Y in
    // WordPress.
    const Case cases[] = {
        {"hugo", "March 4, 2025", true, R"(.Date.Format "January 2, 2006")"},
        {"hugo", "04/03/2025", false, R"(.Date.Format "01/02/2006")"},
        {"hugo", "4 Mar 2025", false, R"(.Date.Format "2 Jan 2006")"},
        {"jekyll", "March 4, 2025", true, R"(page.date | date: "%B %-d, %Y")"},
        {"jekyll", "2025-03-04", false, R"(page.date | date: "%Y-%m-%d")"},
        {"eleventy", "March 4, 2025", true, R"(item.date | moxalDate: "%B %-d, %Y")"},
        {"eleventy", "04/03/2025", false, R"(page.date | moxalDate: "%m/%d/%Y")"},
        {"astro", "Mar 4, 2025", true,
         "formatDate(item.data.date ?? item.data.pubDate, '%b %-d, %Y')"},
        {"astro", "2025-03-04", false,
         "formatDate(Astro.props.date ?? Astro.props.pubDate, '%Y-%m-%d')"},
        {"pelican", "March 4, 2025", true,
         "article.date | strftime('%B %-d, %Y') if article is defined and article.date is "
         "defined else page.date | strftime('%B %-d, %Y') if page is defined and page.date is "
         "defined else ''"},
        {"publii", "March 4, 2025", true, "date createdAt 'MMMM D, YYYY'"},
        {"publii", "04/03/2025", false, "date createdAt 'MM/DD/YYYY'"},
        {"wordpress", "March 4, 2025", true, "get_the_date('F j, Y')"},
        {"wordpress", "4.3.2025", false, "get_the_date('j.n.Y')"},
        {"wordpress", "Mar 04, 2025", false, "get_the_date('M d, Y')"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<EngineAdapter> adapter = adapter_for(c.engine);
        // Only Eleventy and Astro turn the loop variable into a different source, item.date or
        // item.data.date. The Hugo, Jekyll, Publii and Pelican rows marked as in a loop expect an
        // expression that does not name "item".
        std::optional<std::string> loop_var =
            c.in_loop ? std::optional<std::string>("item") : std::nullopt;
        EXPECT_EQ(adapter->expr_for_date_bind("date", loop_var, date_format_for_sample(c.sample)),
                  c.expr)
            << c.engine << " " << c.sample;
    }
}

// A datetime attribute: the ISO date, escaped as an attribute value (never
// as a URL, which WordPress's esc_url would turn into "http://2025-03-04").
TEST(DateBindExpressions, DatetimeAttributes) {
    WordPressAdapter wordpress;
    std::string expr = *wordpress.expr_for_date_bind("date", std::nullopt, DateFormat::iso());
    EXPECT_EQ(expr, "get_the_date('Y-m-d')");
    // The adapter holds its PHP blocks as tokens until its fix-up.
    std::string formatted =
        wordpress.postprocess_output(*wordpress.format_bind_expr(expr, true)).value_or("");
    // Both checks are needed: a missing esc_url alone would also hold for output with no escaping
    // at all, or for the empty text that value_or gives.
    EXPECT_EQ(formatted.find("esc_url"), std::string::npos) << formatted;
    EXPECT_NE(formatted.find("esc_attr"), std::string::npos) << formatted;

    PubliiAdapter publii;
    // Publii's expression is only put between double braces here, with no escaping helper added
    // for the attribute.
    EXPECT_EQ(*publii.format_bind_expr(
                  *publii.expr_for_date_bind("date", std::nullopt, DateFormat::iso()), true),
              "{{date createdAt 'YYYY-MM-DD'}}");
}

}  // namespace
}  // namespace moxal
