#pragma once

#include <algorithm>

#include "frame/rollback.h"
#include "primitives/channels/resampling/dsp_synchronizer_modules.h"
#include "primitives/channels/settings_copy.h"
#include "settings/records/channel_common.h"
#include "supervisors/channels/resampling_channel_policy.h"

namespace nQelVarnel100 {

enum class tActionOrder { kChannelsFirst, kSynchronizersFirst };

/// The policy of `tSynchronizedChannelSupervisor` for settings that list their synchronizers' identifiers.
struct tSynchronizedChannelPolicy : tResamplingChannelPolicy {
  using tSynchronizer = tResamplingVibrexSingleDspSynchronizerModule;

  static constexpr tActionOrder kOrder = tActionOrder::kChannelsFirst;
  /// Whether an action that fails on one synchronizer is taken back from those before it.
  static constexpr bool kUndoesSynchronizers = false;

  static constexpr char kSource[] = "tResamplingVibrexChannelInterfaceSupervisor";
  static constexpr tOrigin kNoRecords = {kSource, 72};
  static constexpr tOrigin kChannelsChanged = {kSource, 104};
  static constexpr tOrigin kUnknownCode = {kSource, 263};

  static void checkBeforeReservation(const auto& offered, tStatus2& status) {
    if (offered.getChannelConfigData(status).channelRecords.empty()) setTStatus2(status, kBadDataSize, kNoRecords);
    reportFailure(offered.synchronizerIdentifiers, status, {kSource, __LINE__});
    if (offered.synchronizerIdentifiers.size() < offered.data.channelRecords.size())
      setTStatus2(status, kBadState, {kSource, __LINE__});
  }

  static void checkWhileReserved(const auto& offered, const auto& stored, tStatus2& status) {
    if (offered.getChannelConfigData(status).channelRecords.empty()) setTStatus2(status, kBadDataSize, kNoRecords);
    reportFailure(stored.data.channelRecords, status, {kSource, __LINE__});
    const auto indexOf = &tDspSynchronizerRecord::index;
    if (offered.data.head.channelMask != stored.data.head.channelMask ||
        !std::ranges::equal(offered.data.channelRecords, stored.data.channelRecords, {}, indexOf, indexOf)) {
      setTStatus2(status, kBadState, kChannelsChanged);
    }
  }

  /// Replaces the list by one with an identifier for each record.
  static void listSynchronizers(tIdentifierList& list, const auto& settings, tStatus2& status) {
    copySettingsList(list, settings.synchronizerIdentifiers, status, {kSource, __LINE__});
    if (status.isNotFatal()) list.resize(settings.data.channelRecords.size());
  }

  static void applyRecord(tSynchronizer& synchronizer, const auto& settings, size_t index, tStatus2& status) {
    synchronizer.setRecord(settings.data.channelRecords[index], status);
  }
};

struct tSynchronizersFirstPolicy : tSynchronizedChannelPolicy {
  static constexpr tActionOrder kOrder = tActionOrder::kSynchronizersFirst;
};

/// Holds a task's channels, and a DSP synchronizer for each synchronizer record of its settings. What is to be reserved
/// is fixed by the last `configure` before the reservation. An action that fails is never taken back from the
/// channels.
template <class tPrimitive, class tSettings, class tPolicy>
class tSynchronizedChannelSupervisor : public tChannelSupervisor<tPrimitive, tSettings, tPolicy> {
  using tBase = tChannelSupervisor<tPrimitive, tSettings, tPolicy>;
  using tReserver = tSingularReserver<typename tPolicy::tSynchronizer>;

 public:
  tSynchronizedChannelSupervisor() : tBase(tPolicy::kUnknownCode) {}

 protected:
  const iResourceIdentifier& resourceIdentifier() const override { return identifier_; }

  void checkSettings(const tSettings& offered, tStatus2& status) override {
    if (isReserved()) {
      tPolicy::checkWhileReserved(offered, this->settings(), status);
    } else {
      tPolicy::checkBeforeReservation(offered, status);
    }
  }

  void onConfigure(tStatus2& status) override {
    if (!isReserved()) {
      renewIdentifiers(status);
      identifiersValid_ = status.isNotFatal();
    }
    tBase::onConfigure(status);
  }

  void reserveCompanions(tStatus2& status) override {
    // A configure that ran out of memory has left identifiers that do not go with the records.
    if (!identifiersValid_) setStatusCode(status, kMemoryFull);
    if (status.isFatal()) return;
    tSequence<tReserver>().swap(reservers_);
    reservers_.resize(synchronizerIdentifiers_.size());
    reportFailure(reservers_, status, {tPolicy::kSource, __LINE__});
    for (size_t i = 0; i < reservers_.size(); ++i) {
      reservers_[i].aim(synchronizerIdentifiers_[i], this->runtimeFacade());
    }
    forwardWithRollback(reservers_, &tReserver::reserve, &tReserver::unreserve, status);
  }

  void releaseCompanions(tStatus2& status) override { reverseWithMerge(reservers_, &tReserver::unreserve, status); }

  void applySettings(tPrimitive& primitive, tStatus2& status) override {
    tBase::applySettings(primitive, status);
    applySynchronizerRecords(status);
  }

  void applyActionToAll(u32 code, tStatus2& status) override {
    if (tPolicy::kOrder == tActionOrder::kChannelsFirst) tBase::applyActionToAll(code, status);
    applyActionToSynchronizers(code, status);
    if (tPolicy::kOrder == tActionOrder::kSynchronizersFirst && status.isNotFatal()) {
      tBase::applyActionToAll(code, status);
    }
  }

 private:
  bool isReserved() const { return this->getState() >= tSupervisorState::kReserved; }

  void applySynchronizerRecords(tStatus2& status) {
    for (size_t i = 0; i < reservers_.size() && status.isNotFatal(); ++i) {
      tPolicy::applyRecord(*reservers_[i].getPrimitive(), this->settings(), i, status);
    }
  }

  void applyActionToSynchronizers(u32 code, tStatus2& status) {
    for (size_t i = 0; i < reservers_.size() && status.isNotFatal(); ++i) {
      applyAction(code, reservers_[i].getPrimitive(), status);
      if (status.isNotFatal() || !tPolicy::kUndoesSynchronizers) continue;
      for (size_t done = 0; done < i; ++done) undoAction(code, *reservers_[done].getPrimitive(), this->stateMachine());
    }
  }

  /// The synchronizers are looked up on the channels' device, whatever their identifiers say.
  void renewIdentifiers(tStatus2& status) {
    const tSettings& settings = this->settings();
    settings.checkContainers(status);
    if (status.isFatal()) return;
    identifier_ = tPolicy::identifierOf(settings);
    channelMask_.setMask(settings.data.head.channelMask);
    identifier_.setNextIdentifier(&channelMask_, status);

    tPolicy::listSynchronizers(synchronizerIdentifiers_, settings, status);
    for (tGeneralIdentifier& synchronizer : synchronizerIdentifiers_) synchronizer.setGUID(identifier_.getGUID());
  }

  tGeneralIdentifier identifier_;
  tMaskedIdentifier channelMask_;
  tIdentifierList synchronizerIdentifiers_;  // one for each record
  bool identifiersValid_ = false;
  tSequence<tReserver> reservers_;
};

/// Morvik's and Lumbra's. Each instance is a class of its own.
template <class tPrimitive, class tSettings, class tPolicy = tSynchronizedChannelPolicy>
class tResamplingVibrexChannelInterfaceSupervisor final
    : public tImplements<tResamplingVibrexChannelInterfaceSupervisor<tPrimitive, tSettings, tPolicy>,
                         tSynchronizedChannelSupervisor<tPrimitive, tSettings, tPolicy>> {};

}  // namespace nQelVarnel100
