#include <new>

#include "entry/bus_contexts.h"
#include "entry/exports.h"
#include "entry/module.h"
#include "frame/scope_exit.h"

namespace nQelVarnel100 {
namespace {

constexpr size_t kEmptyRelationsSize = 15;

/// Ends a request here; the platform layer never sees it.
tNtStatus refuse(tIrp* request, tNtStatus status) {
  request->status = status;
  IofCompleteRequest(request, kNoPriorityBoost);
  return status;
}

i32 tellModuleMain(tModuleReason reason) {
  logPackageEvent(reason);
  return ssMain(reason);
}

/// A module has no children: unless another driver has begun a list, the answer is an empty one, which the kernel
/// frees. False when there is no memory.
bool answerBusRelations(tWdmBusContext& context, tIrp* request) {
  ExAcquireFastMutex(&context.relationsMutex);
  const tScopeExit unlock([&] { ExReleaseFastMutex(&context.relationsMutex); });
  if (request->information != 0) return true;

  void* list = ExAllocatePoolWithTag(kPagedPool, kEmptyRelationsSize, kWrapperPoolTag);
  if (list == nullptr) return false;
  ::new (list) decltype(tDeviceRelations::count)(0);
  request->information = reinterpret_cast<std::uintptr_t>(list);
  request->status = kNtSuccess;
  return true;
}

tNtStatus handlePnp(tDeviceObject* device, tIrp* request) {
  tWdmBusContext* context = findBusContext(device);
  // The request is no longer ours once it has been passed on.
  const u8 minor = request->minorFunction;

  if (context == nullptr && minor == kPnpStartDevice && !addBusContext(device)) {
    return refuse(request, kNtInsufficientResources);
  }
  if (context != nullptr && minor == kPnpQueryDeviceRelations && request->relationType == kBusRelations &&
      !answerBusRelations(*context, request)) {
    return refuse(request, kNtInsufficientResources);
  }
  const tNtStatus status = qelhrtDispatchPnp(device, request);
  if (context != nullptr && minor == kPnpRemoveDevice) removeBusContext(context);
  return status;
}

}  // namespace
}  // namespace nQelVarnel100

using namespace nQelVarnel100;

tNtStatus pkgWDMWrapperHandleIrp(tDeviceObject* device, tIrp* request) {
  switch (request->majorFunction) {
    case kIrpCreate:
      request->information = 0;
      if (tellModuleMain(kModuleOpen) < 0) return refuse(request, kNtDriverInternalError);
      return qelhrtDispatch(device, request);
    case kIrpClose:
      request->information = 0;
      return qelhrtDispatch(device, request);
    case kIrpCleanup:
      request->information = 0;
      tellModuleMain(kModuleCleanup);
      return qelhrtDispatch(device, request);
    case kIrpDeviceControl:
    case kIrpInternalDeviceControl:
      return qelhrtDispatch(device, request);
    case kIrpPower:
      return qelhrtDispatchPower(device, request);
    case kIrpSystemControl:
      return qelhrtDispatchSystemControl(device, request);
    case kIrpPnp:
      return handlePnp(device, request);
    default:
      return kNtUnsuccessful;  // neither completed nor passed on
  }
}
