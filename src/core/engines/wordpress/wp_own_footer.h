// A page that closes with a footer element of its own (a landing page's
// closing links) shows that footer, not the site's: the frame's footer.php
// would add the site footer after it. The page's footer takes the site
// footer's place in a footer file of the template's own, which the template
// loads by name through get_footer().
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/engines/wordpress/wp_theme_folder.h"

namespace moxal::wordpress {

// A root template's text cut around the footer element that ends its page
// content (before the sidebar call, the page's own scripts and the closing
// get_footer() call): the text without that element, and the element as
// written. nullopt when the template is not framed by get_header() and one
// get_footer() call, or its content does not end in a footer element.
std::optional<std::pair<std::string, std::string>> split_own_footer(std::string_view text);

// footer.php's text with its site footer replaced by `own`: the first footer
// element written in it, or the first template part call whose part (read by
// `part_text`, named as under template-parts/) is a footer element. nullopt
// when footer.php shows no footer: the frame then adds none to the page.
std::optional<std::string> footer_file_with(
    std::string_view footer_php, std::string_view own,
    const std::function<std::optional<std::string>(const std::string&)>& part_text);

// Every root template that ends in a footer of its own gets a
// footer-<template>.php with that footer in the site footer's place and loads
// it with get_footer('<template>').
void give_pages_their_own_footers(const ThemeFolder& theme);

}  // namespace moxal::wordpress
