// Turns the pipeline's serialised HTML into .astro text: the tree wrote the
// component tags, slots and JavaScript operators that the adapter inserted as
// escaped text, and quoted the expression attributes; this undoes both, sets
// Astro's style directives and imports the components a text uses.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace moxal::astro {

// "%7B"/"%7D" back to braces, then every HTML character reference decoded,
// except between literal marks (astro_literal.h), which stay in the text.
std::string decode_character_references(const std::string& text);

// `src="{item.data.image}"` → `src={item.data.image}`.
std::string unquote_expression_attributes(const std::string& text);

// Every style → `<style is:global>` (a `global` attribute dropped); a
// responsive shim style → `is:inline`; `is:inline` and `is:global` stay.
std::string apply_style_directives(const std::string& text);

// The components of `written` whose tag opens somewhere in the text, sorted.
std::vector<std::string> used_components(const std::string& text,
                                         const std::vector<std::string>& written);

// Whether the tag of `component` opens somewhere in the text.
bool uses_component(const std::string& text, const std::string& component);

// Import lines for the used components, merged into the text's frontmatter.
// `owner` is the file being written, relative to the theme root; without one
// the components are imported from "../components/".
std::string add_component_imports(const std::string& text,
                                  const std::optional<std::filesystem::path>& owner,
                                  const std::vector<std::string>& written);

struct ComponentContext {
    std::optional<std::filesystem::path> owner;  // relative to the theme root
    std::vector<std::string> components;         // written so far
    std::string pagination_template;             // the stored pagination partial
};

// The whole preparation: placeholders to slots, references decoded, the
// pagination marker, expression attributes, style directives, imports; the
// literal marks dropped.
std::string prepare_component(const std::string& text, const ComponentContext& context);

}  // namespace moxal::astro
