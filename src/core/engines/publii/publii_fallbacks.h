// Publii's fallback templates, and the tag and author listings made from the
// generated posts listing so that every listing of the site looks alike.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace moxal::publii {

// Writes each fallback file that does not exist yet (fragments; the page
// frame completes them later in the same run).
void write_missing_fallbacks(const std::filesystem::path& theme_root);

// A listing that nobody designed: the skeleton's or a fallback.
bool is_default_listing(std::string_view text);

// The posts listing with `title` as its heading.
std::string listing_with_title(const std::string& posts_listing, const std::string& title);

// `tag.hbs` and `author.hbs` become the posts listing with their own heading,
// when they are default listings and `posts.hbs` loops over posts.
void update_taxonomy_listings(const std::filesystem::path& theme_root);

// Above the posts loop of a tag or author listing, the featured image is the
// tag's or the author's own (`context` "tag" or "author").
std::string taxonomy_featured_images(const std::string& text, const std::string& context);
void localize_taxonomy_featured_images(const std::filesystem::path& theme_root);

// Listings use Publii's feed image sizes for featured images.
void use_feed_image_sizes(const std::filesystem::path& theme_root);

// The root templates with the named partials included where they lack them.
std::string with_default_includes(std::string text, const std::vector<std::string>& names);

}  // namespace moxal::publii
