/*
 * Copies a plan's template folder and manifest into a given folder and returns a second plan that
 * reads from there.
 */
#include "core/session/conversion_snapshot.h"

#include "core/util/fs_utils.h"

namespace moxal::session {

ConversionPlan snapshot_for_conversion(const ConversionPlan& plan, const fs::path& folder) {
    // Values not reassigned below stay as the caller set them.
    ConversionPlan copy = plan;
    const fs::path input = folder / "input";
    fs_utils::copy_tree(fs::path(plan.project.inputPath), input);
    const fs::path manifest = folder / "manifest.json";
    fs_utils::copy_file_with_times(plan.manifest_path, manifest);
    copy.project.inputPath = input.string();
    copy.manifest_path = manifest;
    return copy;
}

}  // namespace moxal::session
