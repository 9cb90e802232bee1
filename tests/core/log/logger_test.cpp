/*
 * Checks the exact text that the logger and the analytics manager write, by giving each an
 * in-memory stream and comparing its whole contents at the end, so prefixes, order and line ends
 * all count.
 */
#include "core/log/logger.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/log/analytics.h"

namespace moxal {
namespace {

TEST(Logger, WritesOnePrefixedLinePerMessage) {
    std::ostringstream out;
    Logger logger(out);
    logger.logInfo("Converting project 'Demo'.");
    logger.logError("bad");
    logger.logDebug("x");
    EXPECT_EQ(out.str(), "[INFO] Converting project 'Demo'.\n[ERROR] bad\n[DEBUG] x\n");
}

TEST(Analytics, WritesEventsAndFlushToTheConsole) {
    std::ostringstream out;
    AnalyticsManager analytics(out);
    // With no properties the line still ends in an empty object.
    analytics.recordEvent("opened");
    analytics.recordEvent("converted", {{"engine", "hugo"}});
    analytics.flush();
    EXPECT_EQ(out.str(),
              "[ANALYTICS] opened {}\n[ANALYTICS] converted {\"engine\":\"hugo\"}\n"
              "[ANALYTICS] Flush events (stub)\n");
}

}  // namespace
}  // namespace moxal
