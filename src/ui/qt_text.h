// QString from the core's standard text (UTF-8 in a std::string_view).
#pragma once

#include <QString>
#include <string_view>

namespace moxal::ui {

inline QString to_qstring(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace moxal::ui
