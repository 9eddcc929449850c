#pragma once

#include "supervisors/base/reserving_supervisor.h"
#include "supervisors/transfer/software_action_writer.h"
namespace nQelVarnel100 {

/// Waits for the next sample clock, and reports what went wrong since the last.
inline constexpr u32 kControlWaitForNextClock = 400;
/// The same. In: u32 milliseconds, which also hold for the later waits.
inline constexpr u32 kControlWaitForNextClockWithin = 401;

class iSinglePointErrorCheck : public tImplements<iSinglePointErrorCheck> {
 public:
  /// While the task runs: that wait, and then the task's own check.
  virtual void checkForErrors(tStatus2& status) = 0;
};

/// What the supervisors of hardware-timed single-point input and output share: the place among the writers of the
/// task's software actions, and the wait for the next sample clock.
template <class tSettings, class tPrimitive, class tInterface>
class tSinglePointSupervisor
    : public tImplements<tSinglePointSupervisor<tSettings, tPrimitive, tInterface>,
                         tReservingSupervisor<tSettings, tPrimitive, tInterface>, iSinglePointErrorCheck> {
 public:
  tSinglePointSupervisor(const tOrigin& unknownCode, const tOrigin& notReserved)
      : tSinglePointSupervisor::tImplements(tSupervisorTraits{kCommitStartStopUncommit, unknownCode}),
        notReserved_(notReserved) {}

  void control(u32 code, iControlParameterBlock* in, iControlParameterBlock* out, tStatus2& status) override {
    // Without a primitive not even a backward action moves the state.
    if (controller(status) != nullptr) tSupervisor<tSettings, tInterface>::control(code, in, out, status);
  }

  void checkForErrors(tStatus2& status) override {
    iRuntimeFacade* const task = this->runtimeFacade();
    if (status.isFatal() || task == nullptr || !task->isRunning(status)) return;
    if (usesSoftwareActions()) checkClock(status);
    runMerged(status, [&](tStatus2& step) { task->checkForErrors(step); });
  }

 protected:
  /// Waits for the next sample clock, and reports what went wrong since the last.
  virtual void checkClock(tStatus2& status) = 0;
  virtual void setClockTimeout(u32 milliseconds, tStatus2& status) = 0;

  /// The bridge chip's side of the primitive; null and kBadPointer while nothing is reserved.
  auto* controller(tStatus2& status) const {
    if (this->primitive() == nullptr) setTStatus2(status, kBadPointer, notReserved_);
    return status.isFatal() ? nullptr : this->primitive()->getController(status);
  }

  bool usesSoftwareActions() const { return this->settings().link.softwareActionOff == 0; }

  /// Serves kControlWaitForNextClock and kControlWaitForNextClockWithin.
  void waitForNextClock(const tControlRequest& request, tStatus2& status) {
    if (request.code == kControlWaitForNextClockWithin) {
      u32 timeoutMs = 0;
      if (request.read(status, timeoutMs)) setClockTimeout(timeoutMs, status);
    }
    if (usesSoftwareActions()) checkClock(status);
  }

  tSoftwareActionWriter softwareActions_;

 private:
  const iResourceIdentifier& resourceIdentifier() const override { return this->settings().link.identifier; }
  void onInitialize(tStatus2& status) override { softwareActions_.find(this->runtimeFacade(), status); }

  const tOrigin notReserved_;
};

}  // namespace nQelVarnel100
