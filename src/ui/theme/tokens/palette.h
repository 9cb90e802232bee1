// Colour tokens of the light and the dark appearance, and the semantic
// colours (success, warning, danger, info) that mirror them.
#pragma once

#include "ui/theme/tokens/token.h"

namespace moxal::ui::tokens {

// Holds the same 22 names as PALETTE_DARK_ENTRIES. A placeholder whose name is in neither the
// chosen table nor another loaded one stays in the style sheet as raw text, so a name added here
// belongs in the dark table too.
inline constexpr Token PALETTE_ENTRIES[] = {
    {"bg-default", "#FFFFFF"},     {"bg-panel", "#FFFFFF"},       {"bg-subtle", "#F5F7FA"},
    {"bg-hover", "#E4E7EB"},       {"bg-toolbar", "#FFFFFF"},     {"border-default", "#CBD2D9"},
    {"border-strong", "#9AA5B1"},  {"text-primary", "#1F2933"},   {"text-secondary", "#3E4C59"},
    {"text-disabled", "#616E7C"},  {"primary", "#2186EB"},        {"primary-hover", "#47A3F3"},
    {"primary-active", "#0967D2"}, {"info", "#0FB5BA"},           {"success", "#099AA4"},
    {"warning", "#F0B429"},        {"danger", "#CF1124"},         {"btn-close", "#CF1124"},
    {"selection-bg", "#BAE3FF"},   {"selection-text", "#1F2933"}, {"btn-close-pressed", "#AB091E"},
    {"icon-primary", "#3E4C59"},
};

// The three "primary" colours equal the light ones. The combo box repeats #2186EB as its own
// constant for highlighted rows, so a new "primary" has to be changed there as well.
inline constexpr Token PALETTE_DARK_ENTRIES[] = {
    {"bg-default", "#1F2123"},     {"bg-panel", "#26282B"},       {"bg-subtle", "#2C2F32"},
    {"bg-hover", "#34383C"},       {"bg-toolbar", "#222528"},     {"border-default", "#34383C"},
    {"border-strong", "#3E4348"},  {"text-primary", "#F0F2F4"},   {"text-secondary", "#C7CBD0"},
    {"text-disabled", "#9AA1A8"},  {"primary", "#2186EB"},        {"primary-hover", "#47A3F3"},
    {"primary-active", "#0967D2"}, {"info", "#2B8AE0"},           {"success", "#3AA579"},
    {"warning", "#D3A441"},        {"danger", "#D95C64"},         {"btn-close", "#D95C64"},
    {"selection-bg", "#1C5A8D"},   {"selection-text", "#FFFFFF"}, {"btn-close-pressed", "#C84B54"},
    {"icon-primary", "#DADDE1"},
};

// These four values equal the entries of the same names in PALETTE_ENTRIES; change both together
// to keep them in step. The dark pair below follows the same rule.
inline constexpr Token SEMANTIC_ENTRIES[] = {
    {"success", "#099AA4"},
    {"warning", "#F0B429"},
    {"danger", "#CF1124"},
    {"info", "#0FB5BA"},
};

inline constexpr Token SEMANTIC_DARK_ENTRIES[] = {
    {"success", "#3AA579"},
    {"warning", "#D3A441"},
    {"danger", "#D95C64"},
    {"info", "#2B8AE0"},
};

// The spans take their length from the arrays and copy nothing, so an added entry is counted
// without further edits.
inline constexpr TokenTable PALETTE{PALETTE_ENTRIES};
inline constexpr TokenTable PALETTE_DARK{PALETTE_DARK_ENTRIES};
inline constexpr TokenTable SEMANTIC{SEMANTIC_ENTRIES};
inline constexpr TokenTable SEMANTIC_DARK{SEMANTIC_DARK_ENTRIES};

}  // namespace moxal::ui::tokens
