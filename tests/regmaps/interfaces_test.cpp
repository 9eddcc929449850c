/*
 * Checks that the 8676 register interfaces behave alike over the identifier-based map and over
 * typed register objects, and pins the places where the two engines differ. Adapters puts the same
 * three blocks on one recording bus and runs its tests once per engine. A test acts through an
 * interface, then compares bus.take(), which also empties the record, with the exact accesses it
 * expects, so a skipped or repeated write shows. Interfaces works from the whole map instead,
 * covering access limits, failed allocations and the scratch register check.
 */
#include "regmaps/modules/common/teds.h"
#include "regmaps/modules/interfaces/pxie8676_interfaces.h"
#include "regmaps/modules/pxie8676_by_id/top.h"
#include "regmaps/modules/pxie8676_by_id/walking_bits.h"
#include "regmaps/modules/resampling/clocking_control.h"
#include "regmaps/modules/resampling/temp_sensor_interface.h"
#include "tests/support/platform_fixture.h"
#include "tests/support/recording_bus.h"

namespace nQelPellam100 {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

template <class tRegisterType>
concept CanWrite = requires(tRegisterType r, tStatus2 status) { r.writeValue(0, status); };
template <class tRegisterType>
concept HasCache = requires(tRegisterType r) { r.getValue(); };
// Turns false only if the limit on kField is part of readField's declaration; a static_assert
// inside its body would not be seen here.
template <class tRegisterType, size_t kField>
concept CanReadField = requires(tRegisterType r, tStatus2 status) { r.template readField<kField>(status); };

static_assert(CanWrite<iPXIe8676_TedsRegMap::tReg084> && !CanWrite<iPXIe8676_TedsRegMap::tReg088>);
static_assert(HasCache<iPXIe8676_TedsRegMap::tReg084> && !HasCache<iPXIe8676_TedsRegMap::tReg080>);
static_assert(CanReadField<iPXIe8676_FpgaHealthMonitorRegMap::tReg000, 1> &&
              !CanReadField<iPXIe8676_FpgaHealthMonitorRegMap::tReg000, 2>);

enum tEngine { kByIdentifier, kRegisterObjects };

/// Three blocks at the 8676's addresses, behind either engine.
class Adapters : public tPlatformFixture, public testing::WithParamInterface<tEngine> {
 protected:
  Adapters() {
    // Starts the register clean; otherwise the first flush in the shadowed write test would send a
    // value nobody had changed.
    clockingMap.configuration.clearDirty();
    if (overObjects()) {
      clocking = makeClockingControlRegMapInterface(clockingMap, status);
      teds = makeTedsRegMapInterface(tedsMap, status);
      sensors = makeTempSensorInterfaceRegMapInterface(sensorMap, status);
    } else {
      clocking = tPXIe8676_ClockingControlRegMapInterface::create(top.clockingControl, status);
      teds = tPXIe8676_TedsRegMapInterface::create(top.teds, status);
      sensors = tPXIe8676_TempSensorInterfaceRegMapInterface::create(top.tempSensorInterface, status);
    }
  }
  bool overObjects() const { return GetParam() == kRegisterObjects; }

  // Declaration order matters: the maps are built on status and bus, and the adapters, declared
  // last, are destroyed before the maps they were made from.
  tStatus2 status;
  tRecordingBus bus;
  tPXIe8676RegMap top{bus, status};
  tClockingControlRegMap clockingMap{bus, 0x40, status};
  tTedsRegMap tedsMap{bus, 0x200, status};
  tTempSensorInterfaceRegMap sensorMap{bus, 0x20, status};
  tOwned<iPXIe8676_ClockingControlRegMap> clocking;
  tOwned<iPXIe8676_TedsRegMap> teds;
  tOwned<iPXIe8676_TempSensorInterfaceRegMap> sensors;
};

INSTANTIATE_TEST_SUITE_P(Engines, Adapters, testing::Values(kByIdentifier, kRegisterObjects));

TEST_P(Adapters, ShadowedWritesReachTheBusOnlyWhenDueOrForced) {
  auto& configuration = clocking->configuration;
  configuration.writeValue(0, status).writeField<1>(0, status).flush(status);
  // The setting is cut to its low 12 bits, so 0xF234 becomes 0x234, and the reference mode adds
  // bit 12, giving 0x1234 in the cache alone.
  configuration.setReferenceMode(1, status).setSetting(0xF234, status);
  EXPECT_EQ(configuration.getValue(), 0x1234u);
  EXPECT_THAT(bus.take(), IsEmpty());

  configuration.flush(status);
  // Sends nothing, since the cache already holds 0x234 and was just flushed. The five expected
  // writes are the flush, the two forced ones, the 7 left pending by setValue, and the changed
  // value 8.
  configuration.writeSetting(0x234, status);
  configuration.writeBit12(1, status, true);
  configuration.writeValue(0x1234, status, true).setValue(7, status).writeValue(7, status).writeValue(8, status);
  EXPECT_THAT(bus.take(),
              ElementsAre(W32(0x48, 0x1234), W32(0x48, 0x1234), W32(0x48, 0x1234), W32(0x48, 7), W32(0x48, 8)));

  clocking->reg004W.writeValue(0x181, status);
  EXPECT_EQ(clocking->reg004W.getValue(), 0x180u) << "less its self-clearing bits";
  EXPECT_EQ(clocking->reg004R.getValue(), 0u);
  EXPECT_EQ(clocking->getBus(), &bus);
}

TEST_P(Adapters, OneReadServesAllFields) {
  // Element 2 of the sensor state lies at 0x20 + 2 * 4 = 0x28. The low ten bits of 0x7FE are the
  // reading, 0x3FE, and bit 10 is the alarm.
  bus.answers = {{0x44, 0x102}, {0x28, 0x7FE}};
  clocking->state.refresh(status);
  EXPECT_EQ(clocking->state.getBusy(), 0u);
  EXPECT_EQ(clocking->state.getField<7>(), 1u);
  EXPECT_EQ(bus.take().size(), 1u);
  EXPECT_EQ(sensors->state[2].readReading(status), 0x3FEu);
  EXPECT_EQ(sensors->state[2].readAlarm(status), 1u);
}

TEST_P(Adapters, ARepeatedCommandIsWrittenAgain) {
  // A command does not merge with the one before: after 0x21, setting bit 3 sends 8, not 0x29. The
  // 3 is cut to the field's single bit, and the closing flush finds nothing pending.
  clocking->command.writeValue(0x21, status).writeField<3>(3, status).writeField<3>(1, status).flush(status);
  sensors->command[1].writeValue(1, status).writeValue(1, status).flush(status);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x40, 0x21), W32(0x40, 8), W32(0x40, 8), W32(0x24, 1), W32(0x24, 1)));

  // Field writes go through the cache where the map has one.
  sensors->command[1].writeField<0>(1, status).writeField<1>(1, status);
  // With a cache still holding 1, setting bit 0 changes nothing and setting bit 1 sends 1 | 2 = 3.
  // By identifier, both writes go out with just their own bit.
  if (overObjects()) {
    EXPECT_THAT(bus.take(), ElementsAre(W32(0x24, 3)));
  } else {
    EXPECT_THAT(bus.take(), ElementsAre(W32(0x24, 1), W32(0x24, 2)));
  }
}

TEST_P(Adapters, ARefreshDropsChangesButOnlyRecordsBecomeClean) {
  bus.answers[0x27C] = 0x55;
  teds->data[31].setByte(0x11, status);
  EXPECT_EQ(teds->data[31].readByte(status), 0x55u);
  bus.take();
  // The read replaced the pending 0x11 with 0x55 in both engines, but a register object stays
  // dirty and is written once more; the identifier engine has nothing left to flush.
  teds->data[31].flush(status);
  EXPECT_EQ(bus.take().size(), overObjects() ? 1u : 0u);
}

TEST_P(Adapters, NothingReachesTheBusUnderAnError) {
  auto& word = teds->data[0];
  word.setValue(5, status);
  setTStatus2(status, kBadState);
  word.setValue(6, status).setField<0>(7, status).writeValue(8, status, true).writeField<0>(9, status, true);
  teds->command.writeStart(1, status);
  EXPECT_EQ(word.getValue(), 5u);
  // The failed read never touches the bus. A register object takes all ones into its cache, losing
  // the 5, while the identifier engine hands back the cached 5.
  EXPECT_EQ(word.readValue(status), overObjects() ? 0xFFFFFFFF : 5);
  EXPECT_EQ(word.getValue(), overObjects() ? 0xFFFFFFFF : 5) << "a register object keeps what the failed read gave";
  EXPECT_EQ(sensors->state[0].readReading(status), 0x3FFu);
  EXPECT_THAT(bus.take(), IsEmpty());
}

class Interfaces : public tPlatformFixture {
 protected:
  tStatus2 status;
  tRecordingBus bus;
  tPXIe8676RegMap top{bus, status};
};

TEST_F(Interfaces, EachInstanceServesItsOwnBlockInsideItsWindow) {
  tPXIe8676RegMapInterfaces set;
  set.createInterfaces(top, status);
  set.aoDspSynchronizer[1]->reg024Array[0].writeValue(3, status);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0xAE4, 3)));
  // The typed map sees the 3 as well, so interface and map share one cached value for the
  // register.
  EXPECT_EQ(top.aoDspSynchronizer[1]->reg024Array[0].get(), 3u);

  set.aoDspSynchronizer[1]->reg024Array[1].writeValue(3, status);
  EXPECT_EQ(status.getCode(), kInaccessible);
  EXPECT_THAT(bus.take(), IsEmpty());
}

TEST_F(Interfaces, BuildingAllSurvivesTheFailureOfEachAllocation) {
  const size_t before = hosted::liveResourceCount();
  const size_t failures = failEachAllocation([&] {
    tStatus2 step;
    tPXIe8676RegMapInterfaces set;
    set.createInterfaces(top, step);
    // qelCommon stands for the whole set here, which works only as long as a failure in any
    // earlier block leaves it null or incomplete.
    EXPECT_EQ(step.getCode(), set.qelCommon && set.qelCommon->complete ? kSuccess : kOutOfMemory);
    // Must come before the count, because set is still in scope and would otherwise hold its
    // resources.
    set.destroyInterfaces();
    EXPECT_EQ(hosted::liveResourceCount(), before);
    return step.isSuccess();
  });
  // An exact total: a change in how many allocations the build makes has to be matched here.
  EXPECT_EQ(failures, 53u + 1613u);
}

TEST_F(Interfaces, AFailureEndsTheArraysButNotTheSingleRegisters) {
  hosted::failAllocation(2);
  const tPXIe8676_TedsRegMapInterface teds(top.teds, status);
  EXPECT_FALSE(teds.complete || teds.reg084.isConnected() || teds.reg000Array[0].isConnected());
  EXPECT_TRUE(teds.reg080.isConnected() && teds.reg088.isConnected());
  EXPECT_FALSE(tPXIe8676_TedsRegMapInterface(top.teds, status).reg080.isConnected()) << "under an error";

  // The failed allocation is still recorded in status, and under an error not even reg080
  // connects, so the second half needs a clean status.
  releaseStatus2(status);
  hosted::failAllocation(5);
  const tPXIe8676_TempSensorInterfaceRegMapInterface sensors(top.tempSensorInterface, status);
  EXPECT_TRUE(sensors.state[0].isConnected());
  EXPECT_FALSE(sensors.state[2].isConnected());
  EXPECT_STREQ(status.getFile(), "iPXIe8676_TempSensorInterfaceRegMap");
  EXPECT_EQ(status.getLine(), 230u);
}

TEST_F(Interfaces, WalkingBitsFindAStuckOrBridgedBit) {
  const struct {
    u64 (*fault)(u64);
    size_t patterns;
  } cases[] = {
      {[](u64 value) { return value; }, 64},
      {[](u64 value) { return value & ~u64{0x20}; }, 6},
      {[](u64 value) { return value | 0x20; }, 1},
      {[](u64 value) { return value | (value >> 1 & value >> 2 & 1); }, 33},
  };
  // Walking ones come first, then walking zeros, 32 of each. Bit 5 stuck low shows at the sixth
  // pattern, 0x20; stuck high, at the first. The bridge needs bits 1 and 2 set together, which no
  // single one does, so the first walking zero, pattern 33, finds it.
  for (const auto& [fault, patterns] : cases) {
    top.relocate();
    // Passes the value just written through the fault, so the next read of 0xC returns the damaged
    // value. The function pointer is copied because the callback stays on the bus after this
    // iteration.
    bus.afterAccess = [&, fault = fault](const model::tAccess& access) { bus.answers[0xC] = fault(access.value); };
    EXPECT_EQ(testScratchRegisterWalkingBits(top.qelCommon.scratch, status), patterns == 64);
    // A pattern costs one write and one read, and the check stops at the first mismatch.
    EXPECT_EQ(bus.take().size(), 2 * patterns);
  }
  EXPECT_EQ(status.getCode(), kSuccess);
}

}  // namespace
}  // namespace nQelPellam100
