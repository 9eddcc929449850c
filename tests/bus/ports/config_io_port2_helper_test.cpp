/*
 * Runs the helper against a model of the board and compares the order of its register writes, the
 * codes it leaves in the status and the time it takes. A test first bends the sideband model, for
 * instance by fixing what a device register reads, then calls the helper and collects the code
 * with takeCode().
 */
#include "bus/ports/config_io_port2_helper.h"

#include "model/bridge/sideband.h"
#include "tests/bus/bridge_fixture.h"

namespace nQelPellam100 {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

class ConfigIOPort2 : public tBridgeFixture {
 protected:
  model::tAccesses lastWrites(size_t count) {
    const model::tAccesses writes = board.writes();
    // The count is capped at the size of the record, so a short record comes back whole instead of
    // starting before its beginning.
    return {writes.end() - std::min(count, writes.size()), writes.end()};
  }

  model::tSideband& sideband = board.get<model::tSideband>();
  tConfigIOPort2Helper port{bridge, status};
};

TEST_F(ConfigIOPort2, PreparesAndConfiguresTheDevice) {
  port.prepare(status);
  expectToTake(20ms, [&] { port.configure(status); });
  EXPECT_EQ(takeCode(), kSuccess);
  // A device value goes to 0x68C first, then 0x688 is written twice with the device register in
  // the top byte: 0x2710 for register 0x10 is followed by 0x10000201 and 0x10000202.
  EXPECT_THAT(board.writes(),
              ElementsAre(W32(0x68C, 1), W32(0x688, 0x201), W32(0x688, 0x202),                         //
                          W32(0x68C, 0x03010070), W32(0x688, 0x08000201), W32(0x688, 0x08000202),      //
                          W32(0x68C, 2), W32(0x688, 0x0C000201), W32(0x688, 0x0C000202),               //
                          W32(0x68C, 0x2710), W32(0x688, 0x10000201), W32(0x688, 0x10000202),          //
                          W32(0x68C, 0x106), W32(0x688, 0x201), W32(0x688, 0x202), W32(0x688, 0x202),  //
                          W32(0x688, 0x200), W32(0x68C, 0x80), W32(0x698, 0x81), W32(0x6A4, 0),        //
                          W32(0x688, 0x200), W32(0x680, 0x200200)));
  EXPECT_EQ(port.readRegister(0x10, status), 0x2710);
}

TEST_F(ConfigIOPort2, AWaitJudgesOnlyTheBitsItIsAbout) {
  // Under mask 0xF7, 0x78 counts as 0x70 and matches 0x03010070, while 0x71 does not. The rows for
  // 0x106 do not follow plain equality: 0xF1 succeeds, and 0x106 itself ends in kBadState after
  // the full second.
  const struct {
    u32 deviceRegister, expected, mask, reads;
    i32 code;
  } cases[] = {
      {8, 0x03010070, 0xF7, 0x78, kSuccess}, {8, 0x03010070, 0xF7, 0x71, kHardwareTimeout},
      {0, 1, 0xF1, 0x0F, kSuccess},          {0, 1, 0xF1, 0xF1, kHardwareTimeout},
      {0, 0x106, 0xF7, 0xF1, kSuccess},      {0, 0x106, 0xF7, 0x106, kBadState},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reads);
    sideband.stuckRegisters[model::tSideband::deviceRegister(c.deviceRegister)] = c.reads;
    expectToTake(c.code == kSuccess ? 0s : 1s,
                 [&] { port.waitForRegister(c.deviceRegister, c.expected, c.mask, status); });
    EXPECT_EQ(takeCode(), c.code);
  }
}

// The sequence waits until each register reads back its value in bits 7:4 and 2:0; bit 3 is not looked at.
TEST_F(ConfigIOPort2, TheSequenceWaitsForEachValueUnderItsReadBackMask) {
  const struct {
    u32 deviceRegister, reads;
    i32 code;
  } cases[] = {
      {0x08, 0x78, kSuccess},
      {0x08, 0xF0, kHardwareTimeout},
      {0x0C, 0x82, kHardwareTimeout},
      {0x10, 0x18, kSuccess},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reads);
    // Assigning the whole map also frees the register that the previous row held.
    sideband.stuckRegisters = {{model::tSideband::deviceRegister(c.deviceRegister), c.reads}};
    port.configure(status);
    EXPECT_EQ(takeCode(), c.code);
  }
}

TEST_F(ConfigIOPort2, TheBridgeIsStillSetUpAfterTheDeviceFailed) {
  sideband.readsNeverComplete = true;
  expectToTake(1s, [&] { EXPECT_EQ(port.readRegister(0x10, status), -1); });
  board.clearRecord();
  port.configure(status);
  EXPECT_THAT(board.accesses(), testing::IsEmpty());
  EXPECT_EQ(takeCode(), kHardwareTimeout);

  // With a clean status the device part stops at register 8, whose read-back never completes. The
  // bridge writes still follow, but not the closing write to 0x680.
  port.configure(status);
  EXPECT_EQ(takeCode(), kHardwareTimeout);
  EXPECT_THAT(lastWrites(6), ElementsAre(W32(0x688, 0x08000202), W32(0x688, 0x200), W32(0x68C, 0x80), W32(0x698, 0x81),
                                         W32(0x6A4, 0), W32(0x688, 0x200)));
}

TEST_F(ConfigIOPort2, TheLastTimeOutComesAfterTheFinalWrite) {
  sideband.neverLocks = true;
  // An undisturbed configure takes 20 ms; the lock that never comes adds a one-second timeout.
  expectToTake(1020ms, [&] { port.configure(status); });
  EXPECT_EQ(takeCode(), kHardwareTimeout);
  EXPECT_THAT(lastWrites(1), ElementsAre(W32(0x680, 0x200200)));
}

}  // namespace
}  // namespace nQelPellam100
