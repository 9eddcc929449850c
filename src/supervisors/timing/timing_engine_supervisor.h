#pragma once

#include "primitives/engines/timing_engine.h"
#include "settings/timing_settings.h"
#include "supervisors/base/auto_controller.h"
#include "supervisors/base/reserving_supervisor.h"
#include "supervisors/identifiers/mutable_number_identifier.h"
#include "supervisors/timing/timing_codes.h"

namespace nQelVarnel100 {

/// Out: u16, which of the module's engines the task holds.
inline constexpr u32 kControlGetEngineIndex = 440;

/// The part of a timing-engine supervisor that does not depend on the kind of engine.
class tTimingEngineControl {
 public:
  static constexpr char kSource[] = "tVibrexTimingEngineSupervisor";

  explicit tTimingEngineControl(const tIdentifiedTimingParameters& parameters) : parameters_(parameters) {}

  /// A module's engines are published under number 0, and the number in the settings says which of them is wanted.
  void renewIdentifier(tStatus2& status);
  const iResourceIdentifier& getIdentifier() const { return identifier_; }

  void link(iSupervisorLookup& peers, tStatus2& status);
  void unlink() { action_ = nullptr; }
  /// For an engine that has just been reserved.
  void attach(tBaseVibrexTimingEnginePrimitive& engine, tStatus2& status);

  /// What a code asks for beyond the engine's own step; false when it asks for nothing. Without an engine the status
  /// must hold an error.
  bool handle(const tControlRequest& request, tBaseVibrexTimingEnginePrimitive* engine, tStatus2& status);

 private:
  bool handleEngineCode(const tControlRequest& request, tBaseVibrexTimingEnginePrimitive& engine,
                        tStatus2& status) const;

  const tIdentifiedTimingParameters& parameters_;
  iSchedulerAction* action_ = nullptr;
  bool started_ = false;
  tGeneralIdentifier identifier_;
  tMutableNumberIdentifier engineNumber_;
};

/// Runs one timing engine of a module for a task. A family that needs more derives from its instance, and calls the
/// hooks that it overrides.
template <class tEngine>
class tVibrexTimingEngineSupervisor : public tImplements<tVibrexTimingEngineSupervisor<tEngine>,
                                                         tReservingSupervisor<tVibrexTimingEngineSettings, tEngine>> {
  using tBase = tReservingSupervisor<tVibrexTimingEngineSettings, tEngine>;

 public:
  tVibrexTimingEngineSupervisor()
      : tVibrexTimingEngineSupervisor::tImplements(
            tSupervisorTraits{kAllActions, {tTimingEngineControl::kSource, 332}}) {}

  void interrupt(tStatus2& status) override {
    if (this->primitive()) this->primitive()->requestStop(status);
  }

  /// Null while nothing is reserved.
  tEngine* getTimingEnginePrimitive() const { return this->primitive(); }

 protected:
  const iResourceIdentifier& resourceIdentifier() const override { return control_.getIdentifier(); }

  void applySettings(tEngine& engine, tStatus2& status) override {
    this->settings().checkContainers(status);
    engine.setTimingSettings(this->settings().data, status);
  }

  void onConfigure(tStatus2& status) override {
    tBase::onConfigure(status);
    // With software timing each read starts the engine itself.
    this->stateMachine().setStartSupported(this->settings().data.softwareTimed == 0, status);
    control_.renewIdentifier(status);
  }

  void onLink(iSupervisorLookup& peers, tStatus2& status) override { control_.link(peers, status); }
  void onUnlink(tStatus2&) override { control_.unlink(); }

  void onReserve(tStatus2& status) override {
    tBase::onReserve(status);
    if (status.isFatal()) return;
    // An engine that refuses the linked action stays reserved until unreserve gives it back.
    control_.attach(*this->primitive(), status);
  }

  void onControl(const tControlRequest& request, tStatus2& status) override {
    const tAutoController action(request.code, this->primitive(), this->stateMachine(), status);
    if (!control_.handle(request, this->primitive(), status)) this->refuseUnlessSupported(request, status);
  }

 private:
  tTimingEngineControl control_{this->settings().parameters};
};

}  // namespace nQelVarnel100
