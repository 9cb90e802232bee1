// How moxal-cli sets up its heap before any work: see heap_setup.cpp.
#pragma once

namespace moxal::cli {

void prepare_heap();

}  // namespace moxal::cli
