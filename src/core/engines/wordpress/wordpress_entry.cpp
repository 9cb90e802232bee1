// The WordPress entry: one adapter, one exporter and one pipeline per
// conversion. The manifest is read by the pipeline and, for the finishing
// step, handed to the exporter; nothing is read beforehand.
#include "core/engines/converter/moxal_converter.h"
#include "core/engines/engine_entries.h"
#include "core/engines/wordpress/wordpress_adapter.h"
#include "core/engines/wordpress/wordpress_exporter.h"

namespace moxal {

void convert_wordpress_project(const EngineRunArgs& args) {
    WordPressAdapter adapter;
    WordPressExporter exporter(args.output_theme_path, args.templates_root);
    MoxalConverter converter(args.templates_root, adapter, exporter, args.logger, args.control);
    converter.convert_project(args.input_path, args.output_theme_path, args.manifest_path,
                              args.project_name);
}

}  // namespace moxal
