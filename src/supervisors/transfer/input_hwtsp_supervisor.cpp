#include "supervisors/transfer/input_hwtsp_supervisor.h"

#include "bus/status_push/memory_manager.h"
#include "frame/rollback.h"
#include "supervisors/base/auto_controller.h"

namespace nQelVarnel100 {
namespace {

using tSelf = tInputHWTSPControllerSupervisor;

constexpr char kSource[] = "tInputHWTSPControllerSupervisor";

}  // namespace

tSelf::tInputHWTSPControllerSupervisor() : tImplements(tOrigin{kSource, 367}, tOrigin{kSource, 241}) {}

void tSelf::applySettings(tKRX9InputHWTSPControllerPrimitive& target, tStatus2& status) {
  target.setSettings(settings().data, status);
}

void tSelf::onReserve(tStatus2& status) {
  tReservingSupervisor::onReserve(status);
  tZorbelInputHWTSPController* const bridge = controller(status);
  if (bridge == nullptr) return;

  bridge->attachDMAChannel(status);
  ring_.allocate(bridge->getRingBytes(), 0, status);
  bridge->setSampleBuffer(ring_, status);
  if (usesSoftwareActions()) softwareActions_.join(status);
  if (status.isFatal()) return runDiscarded([&](tStatus2& step) { onUnreserve(step); });
  primitive()->setIsDoneTarget(softwareActions_.getStream());
}

void tSelf::onUnreserve(tStatus2& status) {
  softwareActions_.leave(status);
  if (primitive() != nullptr) {
    primitive()->setIsDoneTarget(nullptr);
    // The mapping for DMA goes before the pages do.
    runMerged(status, [&](tStatus2& step) {
      if (tZorbelInputHWTSPController* bridge = controller(step)) bridge->detachSampleBuffer();
      primitive()->release(step);
    });
  }
  ring_.free();
  tReservingSupervisor::onUnreserve(status);
}

void tSelf::interrupt(tStatus2& status) {
  if (primitive() != nullptr) primitive()->abortRead(status);
}

void tSelf::onControl(const tControlRequest& request, tStatus2& status) {
  static constexpr tControlCode<tSelf> kCodes[] = {
      {kControlWaitForNextClock, &tSelf::waitForNextClock},
      {kControlWaitForNextClockWithin, &tSelf::waitForNextClock},
      {kControlMapSampleMemory, &tSelf::mapSampleMemory},
      {kControlUnmapSampleMemory, &tSelf::unmapSampleMemory},
  };
  const tAutoController action(request.code, primitive(), stateMachine(), status);
  if (!dispatchControl(*this, kCodes, request, status)) refuseUnlessSupported(request, status);
}

void tSelf::setClockTimeout(u32 milliseconds, tStatus2& status) {
  controller(status)->setErrorCheckTimeout(milliseconds);
}

void tSelf::checkClock(tStatus2& status) {
  if (tZorbelInputHWTSPController* bridge = controller(status)) bridge->checkErrors(status);
}

void tSelf::mapSampleMemory(const tControlRequest& request, tStatus2& status) {
  if (!request.needsOut(status)) return;
  const tZorbelInputHWTSPController& bridge = *controller(status);
  const bool statusIsFree = statusHandle_.unmap(status);
  const bool ringIsFree = ringHandle_.unmap(status);
  if (!statusIsFree || !ringIsFree) setTStatus2(status, kBadState, {kSource, 308});

  const tStatusPushMemoryManager& push = bridge.getStatusPushManager();
  const u32 channelOffset = push.getChannelOffset(bridge.getStatusPushChannel(), status);
  if (status.isFatal()) return;
  statusHandle_.copyMemoryBlockRef(push.getMemoryBlock() != nullptr ? *push.getMemoryBlock() : tMemoryBlock(), status);
  ringHandle_.copyMemoryBlockRef(ring_.getBlock(), status);

  const u64 statusAddress = reinterpret_cast<uintptr_t>(statusHandle_.map(status));
  const u64 ringAddress = reinterpret_cast<uintptr_t>(ringHandle_.map(status));
  // A mapping that failed is answered too, as address 0.
  runMerged(status, [&](tStatus2& step) {
    request.write(step, statusAddress, static_cast<u32>(statusHandle_.getSize()), channelOffset, ringAddress,
                  static_cast<u32>(ringHandle_.getSize()));
  });
}

void tSelf::unmapSampleMemory(const tControlRequest&, tStatus2& status) {
  runMerged(status, [&](tStatus2& step) { ringHandle_.unmap(step); });
  runMerged(status, [&](tStatus2& step) { statusHandle_.unmap(step); });
}

}  // namespace nQelVarnel100
