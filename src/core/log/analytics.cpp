/*
 * Formats events as text on a stream held by pointer, so a stream passed in must outlive the
 * manager.
 */
#include "core/log/analytics.h"

#include <iostream>

namespace moxal {

AnalyticsManager::AnalyticsManager() : out_(&std::cout) {}
AnalyticsManager::AnalyticsManager(std::ostream& out) : out_(&out) {}

void AnalyticsManager::recordEvent(std::string_view name, const nlohmann::ordered_json& data) {
    // Data left out is null, and is written as {} instead of null.
    std::string record = data.is_null() ? "{}" : data.dump();
    *out_ << "[ANALYTICS] " << name << ' ' << record << '\n';
    out_->flush();
}

void AnalyticsManager::flush() {
    *out_ << "[ANALYTICS] Flush events (stub)\n";
    out_->flush();
}

}  // namespace moxal
