// Entry of the Pelican back-end: reads the landing pages and the first static
// folder from the manifest, builds the adapter and the exporter and runs the
// pipeline.
#include "core/engines/pelican/pelican_settings.h"

#include "core/engines/converter/moxal_converter.h"
#include "core/engines/engine_entries.h"
#include "core/engines/pelican/pelican_adapter.h"
#include "core/engines/pelican/pelican_exporter.h"

namespace moxal {

void convert_pelican_project(const EngineRunArgs& args) {
    Manifest manifest = Manifest::load(args.manifest_path);
    PelicanStaticRoots roots = pelican_static_roots(manifest);
    PelicanAdapter adapter(roots.static_root, roots.public_root);
    PelicanExporter exporter(args.output_theme_path, args.templates_root,
                             pelican_landing_slugs(manifest), roots.static_root);
    MoxalConverter converter(args.templates_root, adapter, exporter, args.logger, args.control);
    converter.convert_project(args.input_path, args.output_theme_path, args.manifest_path,
                              args.project_name);
}

}  // namespace moxal
