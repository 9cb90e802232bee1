// moxal-cli new FILE.moxalproj: a blank project package, as the start
// window's New Project command makes it.
#include <iostream>
#include <optional>

#include "cli/commands.h"
#include "core/engine_keys.h"
#include "core/package/project_setup.h"
#include "core/util/text.h"

namespace moxal::cli {

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "usage: moxal-cli new FILE.moxalproj [--engine KEY] [--name NAME]";

// Lists the keys from engine_table, so a new table entry shows up in the error message without a
// change here.
std::string engine_keys_text() {
    std::vector<std::string> keys;
    for (const EngineInfo& info : engine_table()) {
        keys.emplace_back(info.key);
    }
    return text::join(keys, ", ");
}

// Any other final suffix gives way to ".moxalproj", as in the New Project
// dialog; the suffix in another letter case is kept.
fs::path with_project_suffix(fs::path target) {
    // "site" and "site.zip" both become "site.moxalproj", and "site.v2" loses its ".v2" as well.
    // "site.MOXALPROJ" is left alone.
    if (!text::iequals(target.extension().string(), ".moxalproj")) {
        target.replace_extension(".moxalproj");
    }
    return target;
}

int run_new(const Args& args) {
    std::optional<std::string> file, engine, name;
    for (size_t i = 0; i < args.size(); ++i) {
        // An option counts only when a value follows. As the last argument it fails this test,
        // then the next one because of its dash, and ends in the usage error. A repeated option
        // overwrites the earlier value.
        if ((args[i] == "--engine" || args[i] == "--name") && i + 1 < args.size()) {
            (args[i] == "--engine" ? engine : name) = args[i + 1];
            ++i;
        } else if (!args[i].starts_with("-") && !file) {
            file = args[i];
        } else {
            return fail(kUsage);
        }
    }
    if (!file) {
        return fail(kUsage);
    }
    if (engine) {
        // The normalised key replaces what was typed, so the check, the new package and the final
        // message all use the same form.
        engine = normalize_engine_key(std::string_view(*engine));
        if (!is_engine_key(*engine)) {
            return fail("unknown engine '" + *engine + "' (choose one of: " + engine_keys_text() +
                        ")");
        }
    }
    // The suffix is settled before the checks below, so they test the name that will really be
    // written: "new site" looks for site.moxalproj.
    fs::path target = with_project_suffix(*file);
    std::error_code ec;
    // Tested before exists(), which is true for a folder as well and would report it as a file.
    if (fs::is_directory(target, ec)) {
        return fail("Cannot create project: a folder exists at " + target.string() + ".");
    }
    if (fs::exists(target, ec)) {
        return fail("Cannot create project: a file exists at " + target.string() + ".");
    }
    // Receives the reason through the callback and is printed only on failure. If several messages
    // arrive, the last one stays.
    std::string notice;
    if (!_create_new_project_package(
            target, engine, [&](const std::string& message) { notice = message; },
            name.value_or(""))) {
        return fail(notice);
    }
    // An omitted engine is passed on as empty above, so the default key is filled in here just to
    // print its label.
    std::cout << "Created " << target.string() << " ("
              << engine_label_from_key(engine.value_or(std::string(kDefaultEngineKey))) << ")\n";
    return 0;
}

const CommandRegistration registration{{
    "new",
    "new FILE.moxalproj [--engine KEY] [--name NAME]",
    "Create a blank project package: project.json and a manifest.json naming\n"
    "the engine (default wordpress). The name defaults to the file's stem.",
    run_new,
    30,
}};

}  // namespace

}  // namespace moxal::cli
