// The Astro entry: reads the section names from the manifest (they name the
// content collections and the menu's sections), builds the adapter and the
// exporter and runs the pipeline.
#include "core/engines/astro/astro_adapter.h"
#include "core/engines/astro/astro_exporter.h"
#include "core/engines/converter/moxal_converter.h"
#include "core/engines/engine_entries.h"
#include "core/project/manifest.h"
#include "core/util/text.h"

namespace moxal {

std::vector<std::string> astro_section_names(const Manifest& manifest) {
    std::vector<std::string> names;
    for (const Json& entry : manifest.folders) {
        std::string role = json_string(entry, "role");
        if (!is_section_role(role) && !is_posts_role(role)) {
            continue;
        }
        std::string name = text::to_lower(section_name(json_string(entry, "path")));
        if (!name.empty()) {
            names.push_back(std::move(name));
        }
    }
    return names;
}

void convert_astro_project(const EngineRunArgs& args) {
    Manifest manifest = Manifest::load(args.manifest_path);
    AstroAdapter adapter;
    adapter.set_section_names(astro_section_names(manifest));
    AstroExporter exporter(args.output_theme_path, args.templates_root, adapter,
                           astro_section_names(manifest));
    MoxalConverter converter(args.templates_root, adapter, exporter, args.logger, args.control);
    converter.convert_project(args.input_path, args.output_theme_path, args.manifest_path,
                              args.project_name);
}

}  // namespace moxal
