#pragma once

#include <array>

#include "frame/resource_names.h"
#include "primitives/channels/kelvor/adc_bank.h"
#include "primitives/channels/kelvor/channel_config.h"
#include "primitives/channels/kelvor/dsp_synchronizer.h"
#include "settings/channel_settings.h"
#include "supervisors/channels/kelvor_assignment.h"
#include "supervisors/channels/resampling_channel_policy.h"
#include "supervisors/identifiers/mutable_number_identifier.h"
#include "supervisors/identifiers/set_exclusive_identifier.h"
#include "supervisors/reservation/multi_reserver.h"

namespace nQelVarnel100 {

/// Holds a Kelvor channel primitive alone, without banks or synchronizers.
using tKelvorPlainChannelSupervisor =
    tChannelInterfaceSupervisor<tKelvorChannelConfigPrimitive, tKelvorChannelConfigSettings, tResamplingChannelPolicy>;

/// Holds a task's Kelvor channels with their ADC banks and DSP synchronizers. Where the pool chooses the synchronizers,
/// the stored settings are rewritten to match. After a commit it tells the timing supervisor how long the filters that
/// changed need to settle.
class tKelvorChannelInterfaceSupervisor final
    : public tImplements<
          tKelvorChannelInterfaceSupervisor,
          tChannelSupervisor<tKelvorChannelConfigPrimitive, tKelvorChannelConfigSettings, tResamplingChannelPolicy>> {
 public:
  tKelvorChannelInterfaceSupervisor();

 private:
  /// A resource that is reserved with the channels; `tClaim` says on what terms.
  template <class tPrimitive, class tClaim>
  struct tCompanion {
    tPrimitive* primitive() const { return reserver.getPrimitive(); }

    tGeneralIdentifier identifier;
    tClaim claim;
    tSingularReserver<tPrimitive> reserver;
  };
  using tBank = tCompanion<tKelvorAdcBankConfigPrimitive, tSetExclusiveIdentifier>;
  using tDsp = tCompanion<tKelvorDspSynchronizerPrimitive, tMutableNumberIdentifier>;

  /// Of either kind, for 32 channels.
  static constexpr size_t kMaxCompanions = 4;

  const iResourceIdentifier& resourceIdentifier() const override { return identifier_; }
  void checkSettings(const tKelvorChannelConfigSettings& offered, tStatus2& status) override;
  void reserveCompanions(tStatus2& status) override { companions_.reserve(status); }
  void releaseCompanions(tStatus2& status) override { companions_.unreserve(status); }
  void applySettings(tKelvorChannelConfigPrimitive& primitive, tStatus2& status) override;

  void onConfigure(tStatus2& status) override;
  void onLink(iSupervisorLookup& peers, tStatus2& status) override;
  void onDisconnect(tStatus2& status) override;
  void onControl(const tControlRequest& request, tStatus2& status) override;

  void renewIdentifiers(tStatus2& status);
  void addCompanion(auto& companion, tResourceName name, u32 number, tStatus2& status);
  void handleCode(const tControlRequest& request, tStatus2& status);
  void commitSynchronization(tStatus2& status);
  u32 takeChangedLanes(tStatus2& status);
  void answerPositions(const tControlRequest& request, tStatus2& status);

  bool isReserved() const { return getState() >= tSupervisorState::kReserved; }
  std::span<tBank> banks() { return {banks_.data(), demand_.bankCount()}; }
  std::span<tDsp> dsps() { return {dsps_.data(), demand_.dspCount()}; }

  // As of the last `configure` before the reservation.
  tKelvorDemand demand_;
  tGeneralIdentifier identifier_;
  tMaskedIdentifier channelMask_;
  std::array<tBank, kMaxCompanions> banks_;
  std::array<tDsp, kMaxCompanions> dsps_;
  tMultiReserver companions_;

  iPrimitiveSupervisor* timingEngineSupervisor_ = nullptr;
};

}  // namespace nQelVarnel100
