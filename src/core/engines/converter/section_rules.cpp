// Pure rules of section conversion: the slugs of extra single layouts.
#include "core/engines/converter/section_rules.h"
#include "core/util/regex.h"
#include "core/util/text.h"
#include "core/util/unicode_text.h"

namespace moxal {

std::string normalize_layout_slug(std::string_view name) {
    static const Regex spaces_re(R"(\s+)");
    static const Regex dashes_re("-+");
    std::string slug = text::trim(name);
    if (slug.empty()) {
        return slug;
    }
    slug = spaces_re.replace(slug, "-");
    slug = text::replace_all(slug, "_", "-");
    // Must follow both replacements, since together they can put dashes side by side: "a _b"
    // becomes "a-_b", then "a--b", and here "a-b".
    slug = dashes_re.replace(slug, "-");
    size_t first = slug.find_first_not_of('-');
    // A name such as "___" is down to "-" here and has no slug.
    if (first == std::string::npos) {
        return "";
    }
    slug = slug.substr(first, slug.find_last_not_of('-') - first + 1);
    return text::unicode_lower(slug);
}

}  // namespace moxal
