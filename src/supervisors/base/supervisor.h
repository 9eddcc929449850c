#pragma once

#include <qel/resources/supported_actions.h>

#include "frame/class_instances.h"
#include "supervisors/base/control_request.h"
#include "supervisors/base/state_machine.h"

namespace nQelVarnel100 {

/// The plain data in which supervisor classes differ.
struct tSupervisorTraits {
  u32 actions;                  // a mask of the kSupports... flags
  tOrigin unknownCode;          // where a code that nobody takes is refused
  i32 refusal = kNotSupported;  // and with what
};

/// The base of every supervisor. It brackets the framework's operations and keeps a checked copy of the settings; a
/// subclass fills in the `on...` hooks, which are never entered with an error. `tInterface` is the framework's
/// supervisor interface or one that adds a twelfth operation.
template <class tSettings, class tInterface = iPrimitiveSupervisor>
class tSupervisor : public tImplements<tSupervisor<tSettings, tInterface>, tInterface, iSupportedActions> {
 public:
  explicit tSupervisor(const tSupervisorTraits& traits) : traits_(traits) {}
  tSupervisor(const tSupervisor&) = delete;
  tSupervisor& operator=(const tSupervisor&) = delete;

  void initialize(const iPrimitiveSettings& settings, iRuntimeFacade* runtimeFacade, tStatus2& status) override {
    stateMachine_.setSupportedActions(traits_.actions, status);
    stateMachine_.bracket(kOperationInitialize, status, [&] {
      runtimeFacade_ = runtimeFacade;
      onInitialize(status);
      configure(settings, status);
    });
  }

  void configure(const iPrimitiveSettings& settings, tStatus2& status) override {
    if (status.isFatal()) return;
    const tSettings* offered = checkedCast<tSettings>(&settings, status);
    if (offered) checkSettings(*offered, status);
    if (status.isFatal()) return;
    if (offered != &settings_) settings_ = *offered;
    onConfigure(status);
  }

  void link(iSupervisorLookup& peers, tStatus2& status) override {
    stateMachine_.bracket(kOperationLink, status, [&] { onLink(peers, status); });
  }
  void reserve(tStatus2& status) override {
    stateMachine_.bracket(kOperationReserve, status, [&] { onReserve(status); });
  }
  void connect(tStatus2& status) override {
    stateMachine_.bracket(kOperationConnect, status, [&] { onConnect(status); });
  }
  void disconnect(tStatus2& status) override {
    stateMachine_.bracket(kOperationDisconnect, status, [&] { onDisconnect(status); });
  }
  void unreserve(tStatus2& status) override {
    stateMachine_.bracket(kOperationUnreserve, status, [&] { onUnreserve(status); });
  }
  void unlink(tStatus2& status) override {
    stateMachine_.bracket(kOperationUnlink, status, [&] { onUnlink(status); });
  }
  void control(u32 code, iControlParameterBlock* in, iControlParameterBlock* out, tStatus2& status) override {
    stateMachine_.bracketControl(code, status, [&] { onControl({code, in, out}, status); });
  }
  void interrupt(tStatus2&) override {}
  void unwind(tStatus2& status) override {
    stateMachine_.bracket(kOperationUnwind, status, [&] { onUnwind(status); });
  }

  bool isActionSupported(u32 code) const override { return stateMachine_.isActionSupported(code); }
  tSupervisorState getState() const { return stateMachine_.getState(); }

 protected:
  /// Before the first `configure`; the runtime facade is known.
  virtual void onInitialize(tStatus2&) {}

  /// An error refuses the settings before anything is stored.
  virtual void checkSettings(const tSettings&, tStatus2&) {}

  /// After the settings were stored.
  virtual void onConfigure(tStatus2&) {}

  virtual void onLink(iSupervisorLookup&, tStatus2&) {}
  virtual void onReserve(tStatus2&) {}
  virtual void onConnect(tStatus2&) {}
  virtual void onDisconnect(tStatus2&) {}
  virtual void onUnreserve(tStatus2&) {}
  virtual void onUnlink(tStatus2&) {}
  virtual void onControl(const tControlRequest& request, tStatus2& status) { refuseUnlessSupported(request, status); }
  virtual void onUnwind(tStatus2& status) { stateMachine_.replayUndoActions(*this, status); }

  // The answers to a code that no handler took.
  void refuse(tStatus2& status) const { setTStatus2(status, traits_.refusal, traits_.unknownCode); }
  void refuseUnlessSupported(const tControlRequest& request, tStatus2& status) const {
    if (!isActionSupported(request.code)) refuse(status);
  }

  tSettings& settings() { return settings_; }
  const tSettings& settings() const { return settings_; }
  tSupervisorStateMachine& stateMachine() { return stateMachine_; }
  iRuntimeFacade* runtimeFacade() const { return runtimeFacade_; }

 private:
  tSupervisorTraits traits_;
  tSupervisorStateMachine stateMachine_;
  iRuntimeFacade* runtimeFacade_ = nullptr;
  tSettings settings_;
};

}  // namespace nQelVarnel100
