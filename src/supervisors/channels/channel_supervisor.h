#pragma once

#include <qel/resources/identifiers.h>

#include "primitives/channels/channel_primitive.h"
#include "supervisors/base/auto_controller.h"
#include "supervisors/base/reserving_supervisor.h"
#include "supervisors/linking/scheduler_action_linker.h"

namespace nQelVarnel100 {

/// What most families' channel supervisors do. A family derives its own policy and hides what differs.
struct tChannelPolicy {
  static constexpr u32 kActions = kAllActions;

  /// The family's own control codes; answers whether it took the code.
  static bool handleControl(const tControlRequest&, iChannelPrimitive&, tStatus2&) { return false; }

  static auto& identifierOf(auto& settings) { return settings.common.identifier; }

  /// The scheduler-action supervisor of the task, if it has one.
  static u32 peerOf(const auto& settings) { return settings.common.timingPeerID; }

  /// Whether that peer's action hears the channels' counted events.
  static bool wantsCountedEvents(const auto& settings) {
    return settings.common.timingLinkMode == 1 || settings.common.timingLinkMode == 2;
  }

  static void apply(auto& primitive, const auto& settings, tStatus2& status) {
    settings.checkContainers(status);
    primitive.setChannelSettings(settings.data, status);
  }

  /// What `initialize` refuses before the settings are taken.
  static void checkAtInitialize(const auto&, tStatus2&) {}
};

/// Holds a module's channel primitive for a task: hands it the settings and the actions, and links it to the task's
/// scheduler action. An action is never taken back, not even one that is then refused as unsupported.
template <class tPrimitive, class tSettings, class tPolicy = tChannelPolicy>
class tChannelSupervisor : public tReservingSupervisor<tSettings, tPrimitive> {
  using tBase = tReservingSupervisor<tSettings, tPrimitive>;

 public:
  explicit tChannelSupervisor(const tOrigin& unknownCode)
      : tBase({.actions = tPolicy::kActions, .unknownCode = unknownCode}) {}

  void interrupt(tStatus2& status) override {
    if (status.isNotFatal() && this->primitive()) this->primitive()->signalEvents(status);
  }

 protected:
  const iResourceIdentifier& resourceIdentifier() const override { return tPolicy::identifierOf(this->settings()); }

  void checkSettings(const tSettings& offered, tStatus2& status) override {
    if (this->getState() == tSupervisorState::kConstructed) tPolicy::checkAtInitialize(offered, status);
  }

  void applySettings(tPrimitive& primitive, tStatus2& status) override {
    tPolicy::apply(primitive, this->settings(), status);
  }

  /// Gets every control code, and must refuse any while nothing is reserved.
  virtual void applyActionToAll(u32 code, tStatus2& status) { applyAction(code, this->primitive(), status); }

  void onConfigure(tStatus2& status) override {
    tBase::onConfigure(status);
    if (status.isNotFatal()) timingLink_.setPeerID(tPolicy::peerOf(this->settings()));
  }

  void onLink(iSupervisorLookup& peers, tStatus2& status) override { timingLink_.link(peers, status); }

  void onReserve(tStatus2& status) override {
    tBase::onReserve(status);
    timingLink_.setOwnPrimitive(this->primitive());
  }

  void onConnect(tStatus2& status) override {
    if (tPolicy::wantsCountedEvents(this->settings())) timingLink_.attach(status);
  }

  void onDisconnect(tStatus2& status) override { timingLink_.detach(status); }

  void onUnreserve(tStatus2& status) override {
    timingLink_.setOwnPrimitive(nullptr);
    tBase::onUnreserve(status);
  }

  void onUnlink(tStatus2& status) override { timingLink_.unlink(status); }

  void onControl(const tControlRequest& request, tStatus2& status) override {
    applyActionToAll(request.code, status);
    if (status.isFatal() || tPolicy::handleControl(request, *this->primitive(), status)) return;
    this->refuseUnlessSupported(request, status);
  }

  /// Makes the reservations from here on ones of just these channels.
  void narrowToChannels(u32 mask, tStatus2& status) {
    if (status.isNotFatal()) channelMask_.setMask(mask);
    tPolicy::identifierOf(this->settings()).setNextIdentifier(&channelMask_, status);
  }

 private:
  tSchedulerActionLinker<iChannelPrimitive> timingLink_;
  tMaskedIdentifier channelMask_;
};

/// The channel supervisor of the families that need only their channel primitive. Each instance is a class of its own.
template <class tPrimitive, class tSettings, class tPolicy = tChannelPolicy>
class tChannelInterfaceSupervisor : public tImplements<tChannelInterfaceSupervisor<tPrimitive, tSettings, tPolicy>,
                                                       tChannelSupervisor<tPrimitive, tSettings, tPolicy>> {
 public:
  tChannelInterfaceSupervisor()
      : tChannelInterfaceSupervisor::tImplements(tOrigin{"tChannelInterfaceSupervisor", 217}) {}
};

}  // namespace nQelVarnel100
