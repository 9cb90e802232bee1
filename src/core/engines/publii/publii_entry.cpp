// The Publii entry: one adapter, one exporter and one pipeline per conversion.
// Publii reads nothing from the manifest before the pipeline starts.
#include "core/engines/converter/moxal_converter.h"
#include "core/engines/engine_entries.h"
#include "core/engines/publii/publii_adapter.h"
#include "core/engines/publii/publii_exporter.h"

namespace moxal {

void convert_publii_project(const EngineRunArgs& args) {
    PubliiAdapter adapter;
    PubliiExporter exporter(args.output_theme_path, args.templates_root);
    MoxalConverter converter(args.templates_root, adapter, exporter, args.logger, args.control);
    converter.convert_project(args.input_path, args.output_theme_path, args.manifest_path,
                              args.project_name);
}

}  // namespace moxal
