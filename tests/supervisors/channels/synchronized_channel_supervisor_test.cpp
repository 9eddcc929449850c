#include "supervisors/channels/synchronized_channel_supervisor.h"

#include "regmaps/modules/resampling/channel_errors.h"
#include "regmaps/modules/resampling/single_fifo_adapter.h"
#include "regmaps/modules/resampling/task_manager.h"
#include "settings/channel_settings.h"
#include "tests/support/recording_bus.h"
#include "tests/support/supervisor_fixture.h"

namespace nQelVarnel100 {
namespace {

using testing::ElementsAre;
using tLog = std::vector<std::string>;

constexpr char kSource[] = "tResamplingVibrexChannelInterfaceSupervisor";

struct tChannels final : tResamplingVibrexChannelConfigPrimitive {
  tChannels(const tChannelConfigParts& parts, tLog& log, tStatus2& status)
      : tResamplingVibrexChannelConfigPrimitive(parts, status), log(log) {}
  void setChannelSettings(const tLumbraChannelConfigData&, tStatus2&) {}
  void commit(tStatus2&) override { log.push_back("channels"); }
  tLog& log;
};

struct tFakeSynchronizer final : iTaskSteps {
  tFakeSynchronizer(std::string name, tLog& log) : name(std::move(name)), log(log) {}
  void commit(tStatus2& status) override {
    log.push_back(name);
    setTStatus2(status, commitFailure);
  }
  void uncommit(tStatus2&) override { log.push_back("undo " + name); }

  std::string name;
  tLog& log;
  u32 word1 = 0;
  i32 commitFailure = kSuccess;
  i32 recordFailure = kSuccess;
};

template <tActionOrder kGivenOrder>
struct tPolicy : tSynchronizedChannelPolicy {
  using tSynchronizer = tFakeSynchronizer;
  static constexpr tActionOrder kOrder = kGivenOrder;
  static void applyRecord(tSynchronizer& synchronizer, const auto& settings, size_t index, tStatus2& status) {
    synchronizer.word1 = settings.data.channelRecords[index].word1;
    setTStatus2(status, synchronizer.recordFailure);
  }
};

template <tActionOrder kOrder>
using tSupervisorFor =
    tResamplingVibrexChannelInterfaceSupervisor<tChannels, tLumbraChannelConfigSettings, tPolicy<kOrder>>;

class SynchronizedChannels : public tSupervisorFixture {
 protected:
  SynchronizedChannels() {
    publishPool<tMaskedStrategyPool<tChannels>>("ChannelInterface", 0, &channels, strategy);
    publish<tFakeSynchronizer>("Dsp", &first, 0);
    publish<tFakeSynchronizer>("Dsp", &second, 1);
    settings.common.identifier = identifier("ChannelInterface");
    settings.data.head.channelMask = 0x6;
    for (const i32 number : {1, 0}) {
      settings.data.channelRecords.append({.index = static_cast<u32>(number), .word1 = 10u + number});
      // On no device: the channels' own is the one that counts.
      settings.synchronizerIdentifiers.append({{}, "Dsp", number, status});
    }
  }

  tStatus2 configure() {
    tStatus2 outcome;
    supervisor.configure(settings, outcome);
    return outcome;
  }

  tStatus2 status;
  tLog log;
  tRecordingBus bus;
  tResampTEsTaskManagerRegMap taskManager{bus, status};
  tChanErrorRegsRegMap errors{bus, status};
  tSingleFifoAdapterRegMap fifo{bus, status};
  tChannels channels{{taskManager, errors, fifo, {}, true}, log, status};
  tFakeSynchronizer first{"first", log};
  tFakeSynchronizer second{"second", log};
  tMaskedReservationStrategy strategy;
  tLumbraChannelConfigSettings settings;
  tSupervisorFor<tActionOrder::kChannelsFirst> supervisor;
  hosted::tTask task;
};

TEST_F(SynchronizedChannels, EachSynchronizerGetsItsRecordAndEveryActionInTheFamilysOrder) {
  task.add(supervisor, settings, status);
  EXPECT_EQ(control(supervisor, kActionCommit).status.getCode(), kBadPointer);
  ASSERT_EQ(goTo(task, kCommitted).getCode(), kSuccess);
  EXPECT_THAT(log, ElementsAre("channels", "second", "first"));
  EXPECT_EQ(strategy.getHeldMask(), 0x6u);
  EXPECT_EQ(first.word1, 10u);
  EXPECT_EQ(second.word1, 11u);
  EXPECT_THAT(control(supervisor, 920).status, FailsAt(kNotSupported, kSource, 263));
}

TEST_F(SynchronizedChannels, AFailingActionEndsTheWalkAndIsNotTakenBack) {
  tSupervisorFor<tActionOrder::kSynchronizersFirst> reversed;
  hosted::tTask own;
  own.add(reversed, settings, status);
  ASSERT_EQ(goTo(own, kConnected).getCode(), kSuccess);
  first.commitFailure = kFirmwareFault;
  EXPECT_EQ(control(reversed, kActionCommit).status.getCode(), kFirmwareFault);
  EXPECT_THAT(log, ElementsAre("second", "first"));
}

TEST_F(SynchronizedChannels, AFailedReservationLeavesNothingHeld) {
  first.recordFailure = kFirmwareFault;
  task.add(supervisor, settings, status);
  EXPECT_EQ(goTo(task, kReserved).getCode(), kFirmwareFault);
  EXPECT_FALSE(anyReserved());

  settings.synchronizerIdentifiers[1].setNumber(2);
  ASSERT_EQ(configure().getCode(), kSuccess);
  EXPECT_EQ(goTo(task, kReserved).getCode(), kResourceNotFound);
  EXPECT_FALSE(anyReserved());
}

TEST_F(SynchronizedChannels, EveryRecordNeedsAnIdentifierUntilTheReservation) {
  task.add(supervisor, settings, status);
  settings.synchronizerIdentifiers.removeLast();
  EXPECT_EQ(configure().getCode(), kBadState);

  ASSERT_EQ(goTo(task, kReserved).getCode(), kSuccess);
  settings.data.channelRecords[1].word1 = 99;
  EXPECT_EQ(configure().getCode(), kSuccess);
  EXPECT_EQ(first.word1, 99u);
  // The identifiers from before the reservation still count.
  goTo(task, kLinked);
  EXPECT_EQ(goTo(task, kReserved).getCode(), kSuccess);

  settings.data.channelRecords.clear();
  EXPECT_THAT(configure(), FailsAt(kBadDataSize, kSource, 72));
}

TEST_F(SynchronizedChannels, AConfigureThatRanOutOfMemoryCannotBeReservedInPart) {
  failEachAllocation([&] {
    tStatus2 setUp;
    tSupervisorFor<tActionOrder::kChannelsFirst> own;
    own.initialize(settings, nullptr, setUp);
    tStatus2 outcome;
    own.reserve(outcome);
    if (outcome.isNotFatal()) {
      EXPECT_EQ(std::exchange(first.word1, 0), 10u);
      EXPECT_EQ(std::exchange(second.word1, 0), 11u);
      own.unreserve(outcome);
    }
    EXPECT_FALSE(anyReserved());
    return setUp.isNotFatal() && outcome.isNotFatal();
  });
}

TEST_F(SynchronizedChannels, AReservedTaskKeepsItsChannelList) {
  task.add(supervisor, settings, status);
  ASSERT_EQ(goTo(task, kReserved).getCode(), kSuccess);
  const tLumbraChannelConfigData original = settings.data;
  for (const auto change : {+[](tLumbraChannelConfigData& data) { data.head.channelMask = 0x2; },
                            +[](tLumbraChannelConfigData& data) { data.channelRecords.removeLast(); },
                            +[](tLumbraChannelConfigData& data) { data.channelRecords[1].index = 5; }}) {
    settings.data = original;
    change(settings.data);
    EXPECT_THAT(configure(), FailsAt(kBadState, kSource, 104));
  }
}

}  // namespace
}  // namespace nQelVarnel100
