// The engine table names each engine's conversion; the project loader and the
// package reader never run one. These stand in for them so that those fuzz
// targets link without the whole core (which takes long to build with
// coverage instrumentation). Reaching one is a finding.
#include "core/engines/engine_table.h"
#include "fuzz_support.h"

namespace moxal {

namespace {

[[noreturn]] void absent(const char* engine) {
    fuzz::fail("an engine's conversion ran in a target built without the engines", engine);
}

}  // namespace

void convert_hugo_project(const EngineRunArgs&) {
    absent("hugo");
}
void convert_jekyll_project(const EngineRunArgs&) {
    absent("jekyll");
}
void convert_eleventy_project(const EngineRunArgs&) {
    absent("eleventy");
}
void convert_astro_project(const EngineRunArgs&) {
    absent("astro");
}
void convert_pelican_project(const EngineRunArgs&) {
    absent("pelican");
}
void convert_publii_project(const EngineRunArgs&) {
    absent("publii");
}
void convert_wordpress_project(const EngineRunArgs&) {
    absent("wordpress");
}

}  // namespace moxal
