// Spacing, corner radii and typography tokens; the same in both appearances.
#pragma once

#include "ui/theme/tokens/token.h"

namespace moxal::ui::tokens {

inline constexpr Token SPACING_ENTRIES[] = {
    {"space-xxs", "2px"}, {"space-xs", "4px"},  {"space-sm", "8px"},   {"space-md", "12px"},
    {"space-lg", "16px"}, {"space-xl", "24px"}, {"space-2xl", "32px"},
};

inline constexpr Token RADII_ENTRIES[] = {
    {"radius-xs", "2px"}, {"radius-sm", "3px"},     {"radius-md", "4px"},
    {"radius-lg", "6px"}, {"radius-full", "999px"},
};

// "font-family-base" is only a starting value: every application of the
// style sheet replaces it with the preferred and the system family.
inline constexpr Token TYPOGRAPHY_ENTRIES[] = {
    {"font-family-base", "\"Segoe UI\", \"SF Pro Text\", \"Inter\", sans-serif"},
    {"font-size-xs", "11px"},
    {"font-size-sm", "12px"},
    {"font-size-md", "13px"},
    {"font-size-lg", "15px"},
    {"font-size-xl", "18px"},
    {"font-weight-normal", "400"},
    {"font-weight-medium", "500"},
    {"font-weight-bold", "600"},
};

inline constexpr TokenTable SPACING{SPACING_ENTRIES};
inline constexpr TokenTable RADII{RADII_ENTRIES};
inline constexpr TokenTable TYPOGRAPHY{TYPOGRAPHY_ENTRIES};

}  // namespace moxal::ui::tokens
