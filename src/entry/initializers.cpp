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

// One for each class template's instance.
constexpr size_t kStaticInstances = 24;
constinit const tObject* staticInstances[kStaticInstances] = {};

}  // namespace

const tObject* staticInstanceOf(tClassID id) {
  for (const tObject* object : staticInstances) {
    if (object && object->getClassID() == id) return object;
  }
  return nullptr;
}

void noteStaticInstance(const tObject* object, bool live) {
  for (const tObject*& slot : staticInstances) {
    if (slot == (live ? nullptr : object)) {
      slot = live ? object : nullptr;
      return;
    }
  }
}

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
