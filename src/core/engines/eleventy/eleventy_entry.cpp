// The Eleventy back-end is not built yet; its entry refuses the conversion clearly.
#include "core/engines/engine_entries.h"
#include "core/util/error.h"

namespace moxal {

void convert_eleventy_project(const EngineRunArgs& /*args*/) {
    throw Error("The Eleventy engine is not available yet in this build of Moxal.");
}

}  // namespace moxal
