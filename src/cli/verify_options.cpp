/*
 * Reads the arguments in one pass from left to right, so PROJECT may stand before, between or
 * after the options. A repeated option overwrites its earlier value, and the first error ends the
 * pass with the options partly filled.
 */
#include "cli/verify_options.h"

namespace moxal::cli {

std::optional<std::string> parse_verify_options(const Args& args, VerifyOptions& options,
                                                bool preview) {
    bool have_project = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool takes_value = arg == "--engine" || arg == "--manifest" || arg == "--keep" ||
                                 (preview && arg == "--port");
        if (arg == "-h" || arg == "--help") {
            options.help = true;
        } else if (preview && arg == "--watch") {
            options.watch = true;
        } else if (takes_value) {
            if (i + 1 >= args.size()) {
                return "option " + arg + " needs a value";
            }
            // Advancing the index consumes the value, so the loop does not take it for PROJECT or
            // an option.
            const std::string& value = args[++i];
            if (arg == "--engine") {
                options.engine = value;
            } else if (arg == "--manifest") {
                options.manifest = value;
            } else if (arg == "--keep") {
                options.keep = value;
            } else {
                try {
                    std::size_t used = 0;
                    options.port = std::stoi(value, &used);
                    // stoi stops at the first character it cannot use: "80x" gives 80 with used 2
                    // against a size of 3. The throw joins stoi's own exceptions, so all bad ports
                    // share one message.
                    if (used != value.size() || options.port < 0 || options.port > 65535) {
                        throw std::out_of_range(value);
                    }
                } catch (const std::exception&) {
                    return "--port needs a number from 0 to 65535";
                }
            }
        } else if (arg.starts_with("-") || have_project) {
            return "unexpected argument '" + arg + "'";
        } else {
            options.project = arg;
            have_project = true;
        }
    }
    // Help alone is a complete command line.
    if (!have_project && !options.help) {
        return std::string("missing PROJECT");
    }
    return std::nullopt;
}

}  // namespace moxal::cli
