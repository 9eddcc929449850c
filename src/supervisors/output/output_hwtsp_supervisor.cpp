#include "supervisors/output/output_hwtsp_supervisor.h"

#include "bus/status_push/memory_manager.h"
#include "supervisors/base/auto_controller.h"

namespace nQelVarnel100 {
namespace {

using tSelf = tOutputHWTSPControllerSupervisor;

constexpr char kSource[] = "tOutputHWTSPControllerSupervisor";

}  // namespace

tSelf::tOutputHWTSPControllerSupervisor() : tImplements(tOrigin{kSource, 316}, tOrigin{kSource, 209}) {}

void tSelf::applySettings(tKRX9OutputHWTSPControllerPrimitive& target, tStatus2& status) {
  reportFailure(settings().data.channels, status, {kSource, __LINE__});
  target.setSettings(settings().data, status);
}

void tSelf::onReserve(tStatus2& status) {
  tReservingSupervisor::onReserve(status);
  if (status.isFatal()) return;
  if (usesSoftwareActions()) softwareActions_.join(status);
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

void tSelf::setClockTimeout(u32 milliseconds, tStatus2& status) { controller(status)->setTimeout(milliseconds); }

void tSelf::checkClock(tStatus2& status) {
  if (controller(status) != nullptr) primitive()->checkLastWrite(status);
}

void tSelf::mapStatusMemory(const tControlRequest& request, tStatus2& status) {
  if (!request.needsOut(status)) return;
  const tStatusPushMemoryManager& push = controller(status)->getStatusPushManager();
  if (!statusHandle_.unmap(status)) setTStatus2(status, kBadState, {kSource, 275});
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
