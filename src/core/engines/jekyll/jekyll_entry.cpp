// Builds the Jekyll adapter and exporter and runs the pipeline. Nothing is
// read from the manifest here: the pipeline reads all that Jekyll needs.

#include "core/engines/converter/moxal_converter.h"
#include "core/engines/engine_entries.h"
#include "core/engines/jekyll/jekyll_adapter.h"
#include "core/engines/jekyll/jekyll_exporter.h"

namespace moxal {

void convert_jekyll_project(const EngineRunArgs& args) {
    JekyllAdapter adapter;
    JekyllExporter exporter(args.output_theme_path, args.templates_root);
    MoxalConverter converter(args.templates_root, adapter, exporter, args.logger, args.control);
    converter.convert_project(args.input_path, args.output_theme_path, args.manifest_path,
                              args.project_name);
}

}  // namespace moxal
