/*
 * Exercises a register bus that reads and writes mapped memory directly, here a plain array, and
 * the lock that goes with it. Data accesses go through whatever the status says, whereas taking or
 * releasing the lock depends on it. The lock raises the interrupt level to dispatch, which is how
 * the tests see whether it is held. Register maps on top of the bus do not lock for themselves;
 * callers wrap them in a guard or a locked sequence.
 */
#include "registers/mapped_register_bus.h"

#include <qel/kernel/locks.h>

#include <array>

#include "frame/owned.h"
#include "tests/registers/maps/sample.h"
#include "tests/support/platform_fixture.h"

namespace nQelPellam100 {
namespace {

class MappedRegisterBus : public tPlatformFixture {
 protected:
  std::array<u64, 0x40> memory{};
  tStatus2 status;
  // The third argument, 0xC, is where readStatusRegister reads.
  tMappedRegisterBus bus{memory.data(), 4, 0xC, status};  // the size bounds nothing
};

TEST_F(MappedRegisterBus, AccessesHaveTheirWidthAndIgnoreTheStatus) {
  setTStatus2(status, kBadState);
  bus.write64(8, 0x8877665544332211, status);
  bus.write32(0, 0xF4F3F2F1, status);
  bus.write16(6, 0xE2E1, status);
  bus.write8(4, 0xD1, status);
  // Little-endian: bytes 0 to 3 come from the 32-bit write, byte 4 is 0xD1 and bytes 6 and 7 are
  // 0xE2E1. Byte 5 is still 0, so no write was wider than asked.
  EXPECT_EQ(bus.read64(0, status), 0xE2E100D1F4F3F2F1);
  EXPECT_EQ(bus.read32(8, status), 0x44332211);
  EXPECT_EQ(bus.read16(14, status), 0x8877);
  EXPECT_EQ(bus.read8(15, status), 0x88);
  EXPECT_EQ(bus.readStatusRegister(status), 0x88776655);
}

TEST_F(MappedRegisterBus, MapsReachTheWindowDirectlyWithEachWidth) {
  // Must come before the map, which loads the wide register from memory when constructed; the
  // 0x88776655 kept in its upper half below comes from there.
  memory.fill(0x8877665544332211);
  // The base of 8 is added to the offsets: control at 0x20 lands on 0x28.
  tSample map(bus, 8, status);
  map.control.writeMode(1, status);
  map.right.at<0>().writeRegister(0xAB, status);
  map.both.writeRegister(0xC0DEC0DE, status);
  map.wide.writeBits31To0(7, status);
  EXPECT_EQ(memory[0x28 / 8], 0x8877665544330301);
  EXPECT_EQ(memory[0x48 / 8], 0x887766AB44332211);
  EXPECT_EQ(memory[0x08 / 8], 0xC0DEC0DE44332211);
  EXPECT_EQ(memory[0x20 / 8], 0x8877665500000007);
  EXPECT_EQ(map.state.readRegister(status), 0x01);
  EXPECT_EQ(map.fifo.readDirect(status), 0x6655);
  EXPECT_EQ(map.port.readDirect(status), 0x44332211);
}

TEST_F(MappedRegisterBus, UnlockUnderAFailedStatusLeavesTheLockHeld) {
  ASSERT_TRUE(bus.lock(status));
  setTStatus2(status, kBadState);
  bus.unlock(status);
  EXPECT_EQ(KeGetCurrentIrql(), kDispatchLevel);
  tStatus2 fresh;
  // A good status is needed to let go of the lock; without this step it would stay held.
  bus.unlock(fresh);
  EXPECT_FALSE(bus.lock(status));
  EXPECT_EQ(KeGetCurrentIrql(), kPassiveLevel);
}

TEST_F(MappedRegisterBus, GuardReleasesAfterAFailureAndMapsDoNotLock) {
  tSample map(bus, status);
  {
    const tBusLock guard(bus, status);
    EXPECT_EQ(KeGetCurrentIrql(), kDispatchLevel);
    map.flushAll(status);  // taking any lock here would be a violation
    // The guard must release even so, although a plain unlock with this status would not.
    setTStatus2(status, kBadState);
  }
  EXPECT_EQ(KeGetCurrentIrql(), kPassiveLevel);
}

TEST_F(MappedRegisterBus, RunLockedNeedsNoStatusButStopsAtAFailedOne) {
  struct tSequence : iLockedSequence {
    // A run outside the lock adds 100, so the final 2 proves two runs, both under the lock.
    void run(tStatus2*) override { runsUnderLock += KeGetCurrentIrql() == kDispatchLevel ? 1 : 100; }
    int runsUnderLock = 0;
  } sequence;
  bus.runLocked(sequence, nullptr);
  bus.runLocked(sequence, &status);
  setTStatus2(status, kBadState);
  bus.runLocked(sequence, &status);
  EXPECT_EQ(sequence.runsUnderLock, 2);
  EXPECT_EQ(KeGetCurrentIrql(), kPassiveLevel);
}

TEST_F(MappedRegisterBus, OnlyTheLockCellAndTheObjectsAreNeededToWork) {
  const size_t failedRuns = failEachAllocation([&] {
    // Status, bus and map are made anew in the function, so a failed run leaves nothing for the
    // next.
    tStatus2 own;
    tMappedRegisterBus window(memory.data(), sizeof memory, 0, own);
    if (own.isFatal()) {
      EXPECT_EQ(own.getCode(), kOutOfMemory);
    }
    const auto map = make<tSample>(own, window, own);
    if (!map) return false;
    map->left.at(1, own).writeBits6To0(1, own);
    map->flushAll(own);
    return own.isSuccess();
  });
  EXPECT_EQ(failedRuns, 2);  // a missing array lock goes unreported, and no operation allocates
}

}  // namespace
}  // namespace nQelPellam100
