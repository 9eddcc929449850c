/*
 * Carries out whole-map operations by handing them to each block in `instances_`, in the order
 * adoptInstances received them; with no instances they do nothing.
 */
#include "registers/by_id/top_map.h"

namespace nQelPellam100 {

void tTopMap::flushAll(bool force, tStatus2& status) {
  if (status.isFatal()) return;
  for (const tMapInstance& instance : instances_) {
    // Each block works on the `step` status from runMerged, not directly on the caller's.
    runMerged(status, [&](tStatus2& step) { instance.map->flushAll(force, step); });
  }
}

void tTopMap::refreshAll(tStatus2& status) {
  if (status.isFatal()) return;
  for (const tMapInstance& instance : instances_) {
    runMerged(status, [&](tStatus2& step) { instance.map->refreshAll(step); });
  }
}

void tTopMap::markAllDirty() {
  for (const tMapInstance& instance : instances_) instance.map->markAllDirty();
}

void tTopMap::relocate() {
  for (const tMapInstance& instance : instances_) instance.map->relocate();
}

}  // namespace nQelPellam100
