// Text and path helpers shared by the two Liquid back-ends (Jekyll and
// Eleventy): both write layouts with a front matter that names the base
// layout, make sure every layout renders `{{ content }}`, and add the default
// includes to the base layout the same way; only the Liquid texts differ.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace moxal::liquid {

// The text without a leading front matter block: when the text begins with
// "---", has at least three lines and its first line trimmed is "---",
// everything up to and including the next line that trimmed is "---" goes,
// and so does the leading whitespace of the rest. Without a closing line the
// text stays as it is.
std::string strip_front_matter(const std::string& text);

// A layout other than the base layout: its own front matter replaced by
// `front_matter` (the three lines naming the base layout, each ending with a
// line feed), and `{{ content }}` ensured: before every `</body>` when there
// is one, else at the end on a line of its own.
std::string finish_child_layout(const std::string& text, std::string_view front_matter);

// The texts of the default includes of a base layout.
struct DefaultIncludeTexts {
    std::string nav;
    std::string footer;
    std::string scripts;
};

// The base layout with the named default includes ("nav", "footer",
// "scripts") added where it lacks them: nav after the first bare `<body>`,
// footer and then scripts before the first `</body>` (appended without one).
std::string add_default_includes(std::string base, const std::vector<std::string>& names,
                                 const DefaultIncludeTexts& includes);

// Every `{{ .Content }}` and `{{.Content}}` replaced by Liquid's `{{ content }}`.
std::string liquid_content_placeholders(std::string_view html);

// A generated text file read back with the platform's line ends undone.
std::string read_generated_text(const std::filesystem::path& path);

}  // namespace moxal::liquid
