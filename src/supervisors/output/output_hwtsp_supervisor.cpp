#include "supervisors/output/output_hwtsp_supervisor.h"

#include "bus/status_push/memory_manager.h"
#include "supervisors/base/auto_controller.h"

namespace nQelVarnel100 {
namespace {

using tSelf = tOutputHWTSPControllerSupervisor;

constexpr char kSource[] = "tOutputHWTSPControllerSupervisor";

}  // namespace

tSelf::tOutputHWTSPControllerSupervisor() : tImplements(tSupervisorTraits{kCommitStartStopUncommit, {kSource, 316}}) {}

void tSelf::applySettings(tKRX9OutputHWTSPControllerPrimitive& target, tStatus2& status) {
  reportFailure(settings().data.channels, status);
  target.setSettings(settings().data, status);
}

tZorbelOutputHWTSPController* tSelf::controller(tStatus2& status) const {
  if (primitive() == nullptr) status.set(kBadPointer, {kSource, 209});
  return status.isFatal() ? nullptr : primitive()->getController(status);
}

void tSelf::onReserve(tStatus2& status) {
  tReservingSupervisor::onReserve(status);
  if (status.isFatal()) return;
  if (settings().link.softwareActionOff == 0) softwareActions_.join(status);
  if (status.isFatal()) return release(status);
  primitive()->setIsDoneTarget(softwareActions_.getStream());
}

void tSelf::onUnreserve(tStatus2& status) {
  softwareActions_.leave(status);
  if (primitive() != nullptr) primitive()->setIsDoneTarget(nullptr);
  tReservingSupervisor::onUnreserve(status);
}

void tSelf::interrupt(tStatus2& status) {
  if (status.isNotFatal() && primitive() != nullptr) primitive()->interrupt();
}

void tSelf::control(u32 code, iControlParameterBlock* in, iControlParameterBlock* out, tStatus2& status) {
  // Without a primitive not even a backward action moves the state.
  if (controller(status) != nullptr) tReservingSupervisor::control(code, in, out, status);
}

void tSelf::onControl(const tControlRequest& request, tStatus2& status) {
  static constexpr tControlCode<tSelf> kCodes[] = {
      {kControlMapStatusMemory, &tSelf::mapStatusMemory},
      {kControlUnmapStatusMemory, &tSelf::unmapStatusMemory},
      {kControlWaitForNextClock, &tSelf::waitForNextClock},
      {kControlWaitForNextClockWithin, &tSelf::waitForNextClock},
  };
  const tAutoController action(request.code, primitive(), stateMachine(), status);
  if (!dispatchControl(*this, kCodes, request, status)) refuseUnlessSupported(request, status);
}

void tSelf::waitForNextClock(const tControlRequest& request, tStatus2& status) {
  if (request.code == kControlWaitForNextClockWithin) {
    u32 timeoutMs = 0;
    if (request.read(status, timeoutMs)) controller(status)->setTimeout(timeoutMs);
  }
  checkLastWrite(status);
}

void tSelf::checkLastWrite(tStatus2& status) {
  if (settings().link.softwareActionOff == 0 && controller(status) != nullptr) primitive()->checkLastWrite(status);
}

void tSelf::checkForErrors(tStatus2& status) {
  if (status.isFatal() || runtimeFacade() == nullptr || !runtimeFacade()->isRunning(status)) return;
  checkLastWrite(status);
  runMerged(status, [&](tStatus2& step) { runtimeFacade()->checkForErrors(step); });
}

void tSelf::mapStatusMemory(const tControlRequest& request, tStatus2& status) {
  if (!request.needsOut(status)) return;
  const tStatusPushMemoryManager& push = controller(status)->getStatusPushManager();
  if (!statusHandle_.unmap(status)) status.set(kBadState, {kSource, 275});
  const u32 channelOffset = push.getChannelOffset(tZorbelOutputHWTSPController::kStatusPushChannel, status);
  if (status.isFatal()) return;

  statusHandle_.copyMemoryBlockRef(push.getMemoryBlock() != nullptr ? *push.getMemoryBlock() : tMemoryBlock(), status);
  const u64 address = reinterpret_cast<uintptr_t>(statusHandle_.map(status));
  // A mapping that failed is answered too, as address 0.
  runMerged(status, [&](tStatus2& step) {
    request.write(step, address, static_cast<u32>(statusHandle_.getSize()), channelOffset);
  });
}

void tSelf::unmapStatusMemory(const tControlRequest&, tStatus2& status) {
  runMerged(status, [&](tStatus2& step) { statusHandle_.unmap(step); });
}

}  // namespace nQelVarnel100
