#include "entry/initializers.h"

#include "entry/statics.h"
#include "frame/owned.h"

namespace nQelVarnel100 {
namespace {

constexpr const tStaticGroup* kTable[] = {
    &kTransferPrimitiveStatics, &kAnalogOutputStatics,     &kCalibrationStatics,   &kOutputTransferStatics,
    &kAccessoryStatics,         &kInputChannelStatics,     &kInputSettingsStatics, &kOutputChannelStatics,
    &kScanningDriverStatics,    &kFamilySupervisorStatics, &kDriverStatics,        &kTimingControllerStatics,
    &kServiceStatics,           &kRoutingStatics,
};

struct tExitHandlerNode {
  tExitHandlerNode* next;
  void (*handler)();
};

constinit u32 initializerRefCount = 0;
constinit bool initializersRan = false;
constinit tExitHandlerNode* exitHandlers = nullptr;

void initialize(const tStaticRow& row) {
  row.build();
  registerExitHandler(row.destroy);
}

void acquireInitializerReference() { ++initializerRefCount; }
void releaseInitializerReference() { --initializerRefCount; }

}  // namespace

void registerExitHandler(void (*handler)()) {
  if (auto node = tryMake<tExitHandlerNode>(tExitHandlerNode{exitHandlers, handler})) exitHandlers = node.release();
}

void runStaticInitializers() {
  if (initializerRefCount != 0) return acquireInitializerReference();
  initializersRan = true;
  initialize({acquireInitializerReference, releaseInitializerReference});
  for (const tStaticGroup* group : kTable) {
    for (const tStaticRow& row : *group) initialize(row);
  }
}

void runExitHandlers() {
  if (initializerRefCount != 1 || !initializersRan) return releaseInitializerReference();
  while (exitHandlers != nullptr) {
    const tOwned<tExitHandlerNode> node(exitHandlers);
    node->handler();
    exitHandlers = node->next;
  }
}

}  // namespace nQelVarnel100
