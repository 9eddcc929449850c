#pragma once

#include "primitives/timing/input_timing_controller.h"
#include "settings/timing_settings.h"
#include "supervisors/base/auto_controller.h"
#include "supervisors/base/reserving_supervisor.h"
#include "supervisors/linking/scheduler_action_linker.h"
#include "supervisors/timing/timing_codes.h"

namespace nQelVarnel100 {

/// In: u32 ticks. Out: u32, 1 when the running task took them.
inline constexpr u32 kControlSetSamplePeriod = 0x696E7075;  // "inpu"
/// Stops, and arms again with an empty FIFO.
inline constexpr u32 kControlRearm = 0x696E7078;  // "inpx"

class iInputTimingControllerSupervisor : public tImplements<iInputTimingControllerSupervisor, iPrimitiveSupervisor> {
 public:
  /// Null while nothing is reserved.
  virtual tKRX9InputTimingControllerPrimitive* getPrimitive() = 0;
};

/// The data in which the input timing supervisors differ.
struct tInputTimingTraits {
  const char* source;
  // The lines of their errors.
  u32 badSubMode;
  u32 commitRefused;
  u32 unknownCode;
  bool setsSamplePeriod = false;
};

/// The part of an input timing supervisor that does not depend on its settings class and its kind of controller.
class tInputTimingControl {
 public:
  using tController = tKRX9InputTimingControllerPrimitive;

  tInputTimingControl(const tInputTimingTraits& traits, const tIdentifiedTimingParameters& parameters)
      : traits_(traits), parameters_(parameters) {}

  void link(iSupervisorLookup& peers, tStatus2& status);
  void unlink() { action_ = nullptr; }
  /// Hands the linked scheduler action, if any, to the source that the parameters choose.
  void attach(tController& controller, tStatus2& status);
  static void detach(tController& controller, tStatus2& status);

  /// What a code asks for beyond the controller's own step; false when it asks for nothing.
  bool handle(const tControlRequest& request, tController& controller, tSupervisorState state, tStatus2& status);

 private:
  void setSamplePeriod(const tControlRequest& request, tController& controller, tSupervisorState state,
                       tStatus2& status) const;

  const tInputTimingTraits traits_;
  const tIdentifiedTimingParameters& parameters_;
  iSchedulerAction* action_ = nullptr;
  bool started_ = false;
};

/// Reserves an input timing controller of class `tPrimitive`, whose `setTimingSettings` takes the settings' record.
template <class tSettings, class tPrimitive>
class tInputTimingSupervisor : public tReservingSupervisor<tSettings, tPrimitive, iInputTimingControllerSupervisor> {
  using tBase = tReservingSupervisor<tSettings, tPrimitive, iInputTimingControllerSupervisor>;

 public:
  explicit tInputTimingSupervisor(const tInputTimingTraits& traits)
      : tBase({kAllActions, {traits.source, traits.unknownCode}}), control_(traits, this->settings().parameters) {}

  void interrupt(tStatus2& status) override {
    if (this->primitive()) this->primitive()->abortWait(status);
  }
  tKRX9InputTimingControllerPrimitive* getPrimitive() override { return this->primitive(); }

 protected:
  /// The start action is then not offered: each read starts its own conversion.
  virtual bool isSoftwareTimed() const = 0;
  /// After the controller is armed, and before the linked action starts.
  virtual void prepareArm(tPrimitive&, tStatus2&) {}

 private:
  const iResourceIdentifier& resourceIdentifier() const override { return this->settings().parameters.identifier; }
  void applySettings(tPrimitive& primitive, tStatus2& status) override {
    primitive.setTimingSettings(this->settings().data, status);
  }

  void onConfigure(tStatus2& status) override {
    tBase::onConfigure(status);
    this->stateMachine().setStartSupported(!isSoftwareTimed(), status);
  }
  void onLink(iSupervisorLookup& peers, tStatus2& status) override { control_.link(peers, status); }
  void onUnlink(tStatus2&) override { control_.unlink(); }

  void onReserve(tStatus2& status) override {
    tBase::onReserve(status);
    if (status.isNotFatal()) control_.attach(*this->primitive(), status);
  }
  void onUnreserve(tStatus2& status) override {
    if (this->primitive()) control_.detach(*this->primitive(), status);
    tBase::onUnreserve(status);
  }

  void onControl(const tControlRequest& request, tStatus2& status) override {
    tPrimitive* const primitive = this->primitive();
    const tAutoController action(request.code, primitive, this->stateMachine(), status);
    if (primitive == nullptr) return;
    if (request.code == kActionArm) prepareArm(*primitive, status);
    if (!control_.handle(request, *primitive, this->getState(), status)) this->refuseUnlessSupported(request, status);
  }

  tInputTimingControl control_;
};

class tInputTimingControllerSupervisor final
    : public tImplements<tInputTimingControllerSupervisor,
                         tInputTimingSupervisor<tInputTimingControllerSettings, tKRX9InputTimingControllerPrimitive>> {
 public:
  tInputTimingControllerSupervisor();

 private:
  bool isSoftwareTimed() const override { return settings().data.softwareTimed != 0; }
};

}  // namespace nQelVarnel100
