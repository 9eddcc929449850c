#include "entry/initializers.h"

#include <iterator>

namespace nQelVarnel100 {
namespace {

constexpr const tStaticGroup* kTable[] = {
    &kTransferPrimitiveStatics, &kAnalogOutputStatics,     &kCalibrationStatics,   &kOutputTransferStatics,
    &kAccessoryStatics,         &kInputChannelStatics,     &kInputSettingsStatics, &kOutputChannelStatics,
    &kScanningDriverStatics,    &kFamilySupervisorStatics, &kDriverStatics,        &kTimingControllerStatics,
    &kServiceStatics,           &kRoutingStatics,
};

constinit u32 initializerRefCount = 0;

}  // namespace

void buildStatics(tStaticTable table) {
  for (const tStaticGroup* group : table) {
    for (const tStaticRow& row : *group) row.build();
  }
}

void destroyStatics(tStaticTable table) {
  for (auto group = table.rbegin(); group != table.rend(); ++group) {
    for (auto row = std::rbegin(**group); row != std::rend(**group); ++row) row->destroy();
  }
}

void runStaticInitializers() {
  if (initializerRefCount++ == 0) buildStatics(kTable);
}

void runExitHandlers() {
  // An unload too many must not wrap the count, or the next load would take the statics for built.
  if (initializerRefCount != 0 && --initializerRefCount == 0) destroyStatics(kTable);
}

}  // namespace nQelVarnel100
