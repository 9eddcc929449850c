#pragma once

#include <algorithm>

#include "frame/rollback.h"
#include "primitives/channels/resampling/dsp_synchronizer_modules.h"
#include "primitives/channels/settings_copy.h"
#include "settings/records/channel_common.h"
#include "supervisors/channels/resampling_channel_policy.h"

namespace nQelVarnel100 {

enum class tActionOrder { kChannelsFirst, kSynchronizersFirst };

/// Where the settings keep what `tSynchronizedChannelSupervisor` needs. A family derives and hides what differs.
struct tSynchronizedChannelPolicy : tResamplingChannelPolicy {
  using tSynchronizer = tResamplingVibrexSingleDspSynchronizerModule;

  static constexpr tActionOrder kOrder = tActionOrder::kChannelsFirst;

  static constexpr char kSource[] = "tResamplingVibrexChannelInterfaceSupervisor";
  static constexpr tOrigin kNoRecords = {kSource, 72};
  static constexpr tOrigin kChannelsChanged = {kSource, 104};
  static constexpr tOrigin kUnknownCode = {kSource, 263};

  static const auto& recordsOf(const auto& settings) { return settings.data.channelRecords; }
  static const tIdentifierList& synchronizersOf(const auto& settings) { return settings.synchronizerIdentifiers; }

  static void applyRecord(tSynchronizer& synchronizer, const auto& settings, size_t index, tStatus2& status) {
    synchronizer.setRecord(recordsOf(settings)[index], status);
  }
};

struct tSynchronizersFirstPolicy : tSynchronizedChannelPolicy {
  static constexpr tActionOrder kOrder = tActionOrder::kSynchronizersFirst;
};

/// Holds a task's channels, and a DSP synchronizer for each synchronizer record of its settings. What is to be reserved
/// is fixed by the last `configure` before the reservation. An action that fails is not taken back from the primitives
/// that have already had it.
template <class tPrimitive, class tSettings, class tPolicy>
class tSynchronizedChannelSupervisor : public tChannelSupervisor<tPrimitive, tSettings, tPolicy> {
  using tBase = tChannelSupervisor<tPrimitive, tSettings, tPolicy>;
  using tReserver = tSingularReserver<typename tPolicy::tSynchronizer>;

 public:
  tSynchronizedChannelSupervisor() : tBase(tPolicy::kUnknownCode) {}

 protected:
  const iResourceIdentifier& resourceIdentifier() const override { return identifier_; }

  void checkSettings(const tSettings& offered, tStatus2& status) override {
    checkContainers(offered.data, status);
    const auto& records = tPolicy::recordsOf(offered);
    if (records.empty()) status.set(kBadDataSize, tPolicy::kNoRecords);

    if (!isReserved()) {
      reportFailure(tPolicy::synchronizersOf(offered), status);
      if (tPolicy::synchronizersOf(offered).size() < records.size()) status.set(kBadState);
      return;
    }
    const tSettings& stored = this->settings();
    reportFailure(tPolicy::recordsOf(stored), status);
    const auto indexOf = &tDspSynchronizerRecord::index;
    if (offered.data.head.channelMask != stored.data.head.channelMask ||
        !std::ranges::equal(records, tPolicy::recordsOf(stored), {}, indexOf, indexOf)) {
      status.set(kBadState, tPolicy::kChannelsChanged);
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
    if (!identifiersValid_) status.setCode(kMemoryFull);
    if (status.isFatal()) return;
    tSequence<tReserver>().swap(reservers_);
    reservers_.resize(synchronizerIdentifiers_.size());
    reportFailure(reservers_, status);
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
    for (const tReserver& reserver : reservers_) {
      if (status.isNotFatal()) applyAction(code, reserver.getPrimitive(), status);
    }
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

  /// The synchronizers are looked up on the channels' device, whatever their identifiers say.
  void renewIdentifiers(tStatus2& status) {
    const tSettings& settings = this->settings();
    settings.checkContainers(status);
    if (status.isFatal()) return;
    identifier_ = tPolicy::identifierOf(settings);
    channelMask_.setMask(settings.data.head.channelMask);
    identifier_.setNextIdentifier(&channelMask_, status);

    copySettingsList(synchronizerIdentifiers_, tPolicy::synchronizersOf(settings), status);
    if (status.isNotFatal()) synchronizerIdentifiers_.resize(tPolicy::recordsOf(settings).size());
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
