#include "accessories/front_ends/rm61827_primitive.h"
#include "accessories/link/accessory_link.h"
#include "accessories/supervisors/acc_supervisor.h"
#include "accessories/supervisors/cal_configuration_supervisor.h"
#include "accessories/supervisors/hemla_supervisor.h"
#include "accessories/supervisors/morvik_supervisor.h"
#include "platform/hosted/kernel/heap.h"
#include "tests/accessories/accessory_rig.h"

namespace nQelVarnel100 {

namespace {

using model::accessoryImage;
using tWrites = std::vector<model::tAccessory::tWrite>;

/// An accessory in the port, its map on the link, and its primitive as the supervisor of one task sees it.
template <class tModel, class tMap>
class tFrontEndFixture : public tAccessoryFixture {
 protected:
  tWrites takeWrites() { return std::exchange(accessory.writes, {}); }

  template <class tSettings>
  iPrimitiveSupervisor& reserve(hosted::tTask& task, const std::string& name, tSettings settings) {
    settings.identifier = identifier("Accessory");
    iPrimitiveSupervisor& supervisor = add(task, name, settings);
    status = goTo(task, hosted::tTaskState::kReserved);
    return supervisor;
  }

  tModel& accessory = port.template plug<tModel>();
  tAccessoryLink link{&manager->getCommunicator(), false};
  tMap map{link, status};
};

using LEDAccessory = tFrontEndFixture<model::tAccessory, tRM61827RegMap>;

TEST_F(LEDAccessory, StatesGoToTheTwoBitsAndComeBackFromTheAccessory) {
  tRM61827AccessoryPrimitive primitive(map, status);
  EXPECT_EQ(takeWrites(), (tWrites{{4, 0}}));
  publish<iAccessoryPrimitive>("Accessory", &primitive);
  hosted::tTask task;
  auto& supervisor = reserve(task, "tSmartAccessoryLEDSupervisor", tAccessoryLEDSettings());

  for (const i32 state : {0, 4, 1}) {
    control(supervisor, 811, packed(state));
    EXPECT_EQ(control(supervisor, 812, {}, 4).out, packed(state));
  }
  EXPECT_THAT(control(supervisor, 811, packed(2)).status, FailsAt(kBadState, "tSmartAccessoryLEDSupervisor", 221));
  EXPECT_EQ(takeWrites(), (tWrites{{4, 1}, {4, 0}, {4, 2}, {4, 0}}));
  accessory.registers[4] = 3;
  EXPECT_EQ(control(supervisor, 812, {}, 4).out, packed(0));
  EXPECT_EQ(control(supervisor, 812).status.getCode(), kBadPointer);
  EXPECT_THAT(control(supervisor, 1).status, FailsAt(kNotSupported, "tSmartAccessoryLEDSupervisor", 271));
}

TEST_F(LEDAccessory, APrimitiveOnAMapInUseStillClearsTheLEDs) {
  map.leds.writeRegister(0, status);
  accessory.registers[4] = 3;
  takeWrites();
  const tRM61827AccessoryPrimitive primitive(map, status);
  EXPECT_EQ(takeWrites(), (tWrites{{4, 0}}));
  EXPECT_EQ(accessory.registers[4], 0);
}

TEST_F(LEDAccessory, ALinkTimeOutIsReportedAndTheWriteIsStillOwed) {
  tRM61827AccessoryPrimitive primitive(map, status);
  map.reg006.writeRegister(1, status);
  takeWrites();
  port.stuckBusy = true;
  primitive.setLedBit0(1, status);
  EXPECT_EQ(takenCode(), kHardwareTimeout);
  EXPECT_EQ(primitive.getLedBit1(status), 0);
  // Under the error a getter answers 0, not the bit that is still owed.
  EXPECT_EQ(primitive.getLedBit0(status), 0);
  EXPECT_EQ(takenCode(), kHardwareTimeout);
  map.reg006.writeRegister(0x5A, status);
  EXPECT_EQ(takenCode(), kHardwareTimeout);

  port.stuckBusy = false;
  primitive.setLedBit0(1, status);
  map.reg006.writeRegister(0x5A, status);
  map.reg006.writeRegister(0x5A, status);
  EXPECT_EQ(takeWrites(), (tWrites{{4, 1}, {6, 0x5A}}));
}

using Hemla = tFrontEndFixture<model::tHemlaAccessory, tHemlaRegMap>;

TEST_F(Hemla, IsPoweredOnAndSwitched) {
  tHemlaAccessoryPrimitive primitive(map, false, status);
  EXPECT_EQ(takeWrites(), (tWrites{{1, 1}, {4, 0}, {16, 0}}));
  publish<tHemlaAccessoryPrimitive>("Accessory", &primitive);
  hosted::tTask task;
  auto& supervisor = reserve(task, "tHemlaAccessorySupervisor", tHemlaAccessorySettings());

  control(supervisor, 809, packed(3u));
  control(supervisor, 809, packed(1u));
  EXPECT_EQ(control(supervisor, 814).status.getCode(), kSuccess);
  EXPECT_EQ(control(supervisor, 809, packed(u8{1})).status.getCode(), kBadState);
  EXPECT_EQ(takeWrites(), (tWrites{{16, 1}, {16, 0}}));

  accessory.stuckBusy = true;
  const auto start = hosted::now();
  EXPECT_EQ(control(supervisor, 809, packed(1u)).status.getCode(), kHardwareTimeout);
  EXPECT_NEAR((hosted::now() - start) / 1ms, 255, 5);
}

TEST_F(Hemla, OneThatNeverGetsReadyIsLeftAlone) {
  accessory.neverReady = true;
  const tHemlaAccessoryPrimitive primitive(map, false, status);
  EXPECT_EQ(status.getCode(), kHardwareTimeout);
  EXPECT_EQ(takeWrites(), (tWrites{{1, 1}}));
}

TEST_F(Hemla, ASimulatedLinkTransfersNothing) {
  link.simulated = true;
  tHemlaAccessoryPrimitive primitive(map, true, status);
  primitive.setRegister16Bit0(1, status);
  primitive.setLedBit0(1, status);
  EXPECT_EQ(primitive.getLedBit0(status), 0);
  EXPECT_EQ(status.getCode(), kSuccess);
  EXPECT_THAT(port.frames, IsEmpty());
}

TEST_F(Hemla, AnAccessoryThatIsNotPublishedIsNotSupported) {
  hosted::tTask task;
  auto& supervisor = reserve(task, "tHemlaAccessorySupervisor", tHemlaAccessorySettings());
  EXPECT_THAT(status, FailsAt(kAccessoryNotSupported, "tHemlaAccessorySupervisor", 113));
  EXPECT_EQ(control(supervisor, 809, packed(1u)).status.getCode(), kSuccess);
}

class Morvik : public tFrontEndFixture<model::tMorvikAccessory, tNesselNesselRegMap> {
 protected:
  Morvik() { publishPool<tUnreservedResourcePool<tMorvikAccessoryPrimitive>>("Accessory", 0, &primitive); }
  iPrimitiveSupervisor& channel(hosted::tTask& task, const tMorvikChannelSettings& data) {
    tMorvikAccessoryConfigurationSettings settings;
    settings.data = data;
    return reserve(task, "tMorvikAccessorySupervisor", settings);
  }

  tMorvikAccessoryPrimitive primitive{map, status};
  const tWrites bringUp = takeWrites();
};

TEST_F(Morvik, BringUpClearsEveryChannel) {
  tWrites expected = {{1, 1}, {5, 0}, {4, 0}};
  for (u32 n = 0; n < 8; ++n) expected.insert(expected.end(), {{16 + 2 * n, 0}, {17 + 2 * n, 0}, {32 + n, 0x7F}});
  EXPECT_EQ(bringUp, expected);
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(Morvik, TheAccessoryIsActiveWhileAnyTaskHasAChannelOn) {
  hosted::tTask first;
  hosted::tTask second;
  channel(first, {.mode = 1, .setting1 = 1, .setting2 = 0, .setting3 = 3, .channel = 2});
  channel(second, {.mode = 1, .setting2 = 2, .channel = 7});
  goTo(first, kCommitted);
  EXPECT_EQ(takeWrites(), (tWrites{{21, 4}, {5, 1}, {20, 0x53}, {34, 0x4D}}));
  goTo(second, kCommitted);
  const auto committed = hosted::now();
  EXPECT_EQ(goTo(second, kArmed).getCode(), kSuccess);
  EXPECT_GE(hosted::now() - committed, 29ms);
  EXPECT_EQ(takeWrites(), (tWrites{{30, 0x48}, {39, 0x0A}}));

  goTo(first, kReserved);
  EXPECT_EQ(takeWrites(), (tWrites{{20, 0x13}, {34, 0x08}}));
  goTo(second, kReserved);
  EXPECT_EQ(takeWrites(), (tWrites{{5, 0}, {30, 0x08}, {39, 0x08}}));
}

TEST_F(Morvik, OnlyAChannelSwitchedOnCountsAsActive) {
  primitive.configureChannel({.mode = 1, .channel = 2}, status);
  for (const u32 mode : {0, 2}) {
    primitive.configureChannel({.mode = mode, .channel = 5}, status);
    takeWrites();
    primitive.releaseChannel({.mode = mode, .channel = 5}, status);
    EXPECT_EQ(takeWrites(), (tWrites{{37, 0}})) << mode;
  }
  primitive.releaseChannel({.mode = 1, .channel = 2}, status);
  EXPECT_EQ(takeWrites(), (tWrites{{5, 0}, {20, 0}, {34, 0x08}}));
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(Morvik, AReleaseWithoutItsCommitLeavesTheCountAlone) {
  const auto activeWrites = [&] {
    tWrites writes = takeWrites();
    std::erase_if(writes, [](const model::tAccessory::tWrite& write) { return write.address != 5; });
    return writes;
  };
  primitive.releaseChannel({.mode = 1, .channel = 2}, status);
  EXPECT_THAT(activeWrites(), IsEmpty());
  primitive.configureChannel({.mode = 1, .channel = 3}, status);
  EXPECT_EQ(activeWrites(), (tWrites{{5, 1}}));
  primitive.releaseChannel({.mode = 1, .channel = 3}, status);
  EXPECT_EQ(activeWrites(), (tWrites{{5, 0}}));
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(Morvik, ARequestOnAnyChannelWaitsUntilTheBusyRegisterReadsZero) {
  const auto busyReads = [&] { return std::ranges::count(port.frames, tImage{0xA0, 0, 40, 0}); };
  board.observe([&](const model::tAccess&) { accessory.stuckBusy = busyReads() < 2; });
  for (u32 channel = 0; channel < 8; ++channel) {
    port.frames.clear();
    primitive.setChannelFlag0(1, channel, status);
    EXPECT_EQ(busyReads(), 3) << channel;
  }
  board.observe({});
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(Morvik, FlagsAreSetSinglyAndResetTogether) {
  hosted::tTask task;
  auto& supervisor = channel(task, {});
  control(supervisor, 809, packed(1u, 1u));
  control(supervisor, 810, packed(1u, 1u));
  control(supervisor, 813, packed(5u, 1u));
  EXPECT_EQ(takeWrites(), (tWrites{{19, 1}, {33, 0x10}, {19, 3}, {33, 0x20}, {18, 0x80}, {33, 0x08}}));
  control(supervisor, 814);
  tWrites expected = {{32, 0x30}, {18, 0}, {19, 0}, {33, 0x38}};
  for (u32 n = 2; n < 8; ++n) expected.push_back({32 + n, 0x30});
  EXPECT_EQ(takeWrites(), expected);
}

TEST_F(Morvik, AChannelAboveSevenNeverReachesTheLink) {
  hosted::tTask task;
  auto& supervisor = channel(task, {.mode = 1, .channel = 8});
  port.frames.clear();
  for (const u32 code : {1, 4, 809, 810, 813}) {
    EXPECT_EQ(control(supervisor, code, packed(1u, 8u)).status.getCode(), kBadState) << code;
  }
  EXPECT_THAT(port.frames, IsEmpty());
}

TEST_F(Morvik, ABusyChannelIsRefusedAndABusyAccessoryTimesOut) {
  accessory.stuckBusy = true;  // on channel 7, the last of the bring-up
  primitive.configureChannel({.mode = 1, .channel = 7}, status);
  EXPECT_THAT(taken(), FailsAt(kBadState, "tMorvikAccessoryPrimitive", 99));
  EXPECT_THAT(takeWrites(), IsEmpty());
  primitive.configureChannel({.mode = 2, .channel = 3}, status);
  EXPECT_EQ(takenCode(), kHardwareTimeout);
  EXPECT_EQ(takeWrites(), (tWrites{{35, 0}}));
}

TEST_F(Morvik, AConfigurationCutShortIsCompletedByItsRetry) {
  const tMorvikChannelSettings settings{.mode = 1, .setting1 = 1};
  board.observe([&](const model::tAccess&) { port.stuckBusy = accessory.writes.size() == 2; });
  primitive.configureChannel(settings, status);
  EXPECT_EQ(takenCode(), kHardwareTimeout);
  board.observe({});
  port.stuckBusy = false;
  primitive.configureChannel(settings, status);
  primitive.releaseChannel(settings, status);
  EXPECT_EQ(takeWrites(), (tWrites{{5, 1}, {16, 0x50}, {32, 0x0C}, {5, 0}, {16, 0x10}, {32, 0x08}}));
}

class CalAccessory : public tFrontEndFixture<model::tAccessory, tVxExpressAccessory> {
 protected:
  struct tStep {
    i32 kind;
    tImage lines{};
    std::vector<u32> values{};
    u32 divisor = 1;
    u32 parameter = 0;
  };

  CalAccessory() {
    primitive.clearAllLines(status);
    EXPECT_EQ(takeWrites().size(), 8u);
    publish<tCalAccessoryConfigurationPrimitive>("Accessory", &primitive);
  }
  static tImage sequence(const std::vector<tStep>& steps, u32 column = 0, u32 columns = 0) {
    tImage bytes = packed(static_cast<u32>(steps.size()));
    const auto append = [&](const tImage& more) { bytes.insert(bytes.end(), more.begin(), more.end()); };
    for (const tStep& step : steps) {
      append(packed(step.kind, step.divisor, static_cast<u32>(step.lines.size())));
      append(step.lines);
      append(packed(static_cast<u32>(step.values.size())));
      for (const u32 value : step.values) append(packed(value));
      append(packed(step.parameter));
    }
    append(packed(column, columns));
    return bytes;
  }

  tCalAccessoryConfigurationPrimitive primitive{map};
};

TEST_F(CalAccessory, PlaysSequences) {
  const struct {
    const char* what;
    tImage request;
    tWrites writes{};
    i32 code = kSuccess;
  } cases[] = {
      {"list and clear", sequence({{1, {13, 56, 3}, {1, 1, 0}}, {2}}), {{9, 0x20}, {15, 1}, {9, 0}, {15, 0}}},
      {"last column", sequence({{0, {0, 1}, {1, 0, 1, 0, 0, 1}}}, 2, 3), {{8, 2}}},
      {"divisor inside the table", sequence({{0, {0, 1}, {0, 0, 1, 0}, 2}}, 1, 4), {{8, 2}}},
      {"divisor beyond the table", sequence({{0, {0, 1}, {1, 1, 1, 1}, 2}}, 3, 4), {}, kInvalidConfiguration},
      {"size that wraps", sequence({{0, {0, 1}}}, 0, 0x80000000), {}, kInvalidConfiguration},
      {"no divisor", sequence({{0, {0}, {1}, 0}}, 0, 1), {}, kInvalidConfiguration},
      {"wrong size", sequence({{0, {0}, {1, 1}}}, 0, 1), {}, kInvalidConfiguration},
      {"no such column", sequence({{0}}, 1, 1), {}, kInvalidConfiguration},
      {"uneven list", sequence({{1, {0, 1}, {1}}}), {}, kBadState},
      {"line 57", sequence({{1, {57}, {1}}}), {}, kAccessoryLineOutOfRange},
      {"value 2", sequence({{1, {0}, {2}}}), {}, kBadDataSize},
      {"unknown kind", sequence({{1, {8}, {1}}, {5}, {2}}), {{9, 1}}, kUnknownEntryKind},
      {"cut short", packed(1u, 2), {}, kBadState},
      {"more entries than bytes", packed(0xFFFFFFFFu, 4, 0u, 0u, 0u), {}, kBadState},
      {"no block", {}, {}, kBadPointer},
  };
  hosted::tTask task;
  auto& supervisor = reserve(task, "tCalAccessoryConfigurationSupervisor", tCalAccessoryConfigurationSettings());
  for (const auto& expected : cases) {
    SCOPED_TRACE(expected.what);
    EXPECT_EQ(control(supervisor, 69, expected.request).status.getCode(), expected.code);
    EXPECT_EQ(takeWrites(), expected.writes);
    primitive.clearAllLines(status);
    takeWrites();
  }
  hosted::forgetLargestBlockRequested();
  control(supervisor, 69, packed(0xFFFFFFFFu, 4, 0u, 0u, 0u));
  EXPECT_LE(hosted::largestBlockRequested(), 64u);

  const auto start = hosted::now();
  control(supervisor, 69, sequence({{.kind = 3, .parameter = 20}}));
  EXPECT_GE(hosted::now() - start, 20ms);
}

TEST_F(CalAccessory, TheSettingsArePlayedWhenTheTaskLetsGo) {
  constexpr char kName[] = "tCalAccessoryConfigurationSupervisor";
  tCalAccessoryConfigurationSettings settings;
  settings.data.entries.resize(2);  // the second is of no known kind
  settings.data.entries[0].kind = 2;
  hosted::tTask task;
  auto& supervisor = reserve(task, kName, settings);
  control(supervisor, 69, sequence({{1, {0}, {1}}}));
  EXPECT_EQ(goTo(task, kLinked).getCode(), kUnknownEntryKind);
  EXPECT_EQ(takeWrites(), (tWrites{{8, 1}, {8, 0}}));
  EXPECT_THAT(control(supervisor, 69, sequence({})).status, FailsAt(kResourceNotReserved, kName, 181));
  EXPECT_THAT(control(supervisor, 70).status, FailsAt(kNotSupported, kName, 190));
}

TEST_F(CalAccessory, StrobeBitsLeaveTheCache) {
  map.reg005.writeRegister(0x07, status);
  EXPECT_EQ(takeWrites(), (tWrites{{5, 7}}));
  EXPECT_EQ(map.reg005.getRegister(), 2u);
}

class AccSupervisor : public tAccessoryFixture {
 protected:
  AccSupervisor() {
    publish<tAccessoryManager>("Accessory", manager.get());
    settings.identifier = identifier("Accessory");
    settings.expectedImage.assign(accessoryImage());
    supervisor = &add(task, "tAccSupervisor", settings);
    goTo(task, kConnected);
  }
  tStatus2 commit() { return control(*supervisor, kActionCommit).status; }

  tAccSettings settings;
  hosted::tTask task;
  iPrimitiveSupervisor* supervisor;
};

TEST_F(AccSupervisor, CommitComparesOnlyTheScalingAndTrustsTheCache) {
  EXPECT_EQ(commit().getCode(), kSuccess) << "an empty port";
  EXPECT_THAT(port.frames, IsEmpty());
  port.plug(accessoryImage(1, "another"));
  EXPECT_EQ(commit().getCode(), kSuccess);
  port.plug(accessoryImage(2));
  EXPECT_EQ(commit().getCode(), kSuccess);
  manager->getCachingEEPROM().invalidate(status);
  EXPECT_THAT(commit(), FailsAt(kAccessoryChanged, "tAccSupervisor", 241));
  port.pull();
  port.setPowerGood(false);
  EXPECT_THAT(commit(), FailsAt(kAccessoryAbsent, "tAccSupervisor", 210));
  EXPECT_THAT(control(*supervisor, kActionStart).status, FailsAt(kNotSupported, "tAccSupervisor", 176));
}

TEST_F(AccSupervisor, TheManagerGetsTheImageAtReserveAndAtConfigure) {
  EXPECT_THAT(manager->copyExpectedImage(status), ElementsAreArray(accessoryImage()));
  settings.expectedImage.clear();
  supervisor->configure(settings, status);
  EXPECT_THAT(manager->copyExpectedImage(status), IsEmpty());
}

TEST_F(AccSupervisor, EachChangeSinceCommitIsAnsweredOnce) {
  const auto changed = [&] { return control(*supervisor, 802, {}, 4).out; };
  manager->countChange(status);
  commit();
  EXPECT_EQ(changed(), packed(0u));
  manager->countChange(status);
  EXPECT_EQ(control(*supervisor, 802, {}, 3).status.getCode(), kBadState);
  EXPECT_EQ(changed(), packed(1u));
  EXPECT_EQ(changed(), packed(0u));
}

}  // namespace

}  // namespace nQelVarnel100
