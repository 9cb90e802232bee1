// The analytics recorder writes events to the console only; nothing leaves
// the machine.
#pragma once

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string_view>

namespace moxal {

class AnalyticsManager {
  public:
    AnalyticsManager();
    explicit AnalyticsManager(std::ostream& out);

    void recordEvent(std::string_view name,
                     const nlohmann::ordered_json& data = nlohmann::ordered_json());
    void flush();

  private:
    std::ostream* out_;
};

}  // namespace moxal
