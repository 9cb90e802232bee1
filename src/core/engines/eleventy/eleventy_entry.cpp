// Reads the Eleventy folder names and the section names from the manifest,
// builds the Eleventy adapter and exporter with them and runs the pipeline.
#include "core/engines/converter/moxal_converter.h"
#include "core/engines/eleventy/eleventy_adapter.h"
#include "core/engines/eleventy/eleventy_exporter.h"
#include "core/engines/eleventy/eleventy_settings.h"
#include "core/engines/engine_entries.h"
#include "core/project/manifest.h"

namespace moxal {

void convert_eleventy_project(const EngineRunArgs& args) {
    Manifest manifest = Manifest::load(args.manifest_path);
    EleventyFolders folders = eleventy_folders(manifest.eleventy);
    EleventyAdapter adapter(folders.layouts);
    EleventyExporter exporter(args.output_theme_path, args.templates_root, folders,
                              eleventy_section_names(manifest));
    MoxalConverter converter(args.templates_root, adapter, exporter, args.logger, args.control);
    converter.convert_project(args.input_path, args.output_theme_path, args.manifest_path,
                              args.project_name);
}

}  // namespace moxal
