/*
 * Checks the reboot as one call that sends up to two sideband sequences, sets up the bridge
 * registers and starts a load, then waits for it to finish. The tests hold single registers or
 * read-backs at chosen values to stop it at a given step. How far it got is read from the recorded
 * writes, above all those to 0x58, which is cleared before the setup and set to 1 to start the
 * load.
 */
#include "bus/ports/reboot.h"

#include <algorithm>

#include "model/bridge/boot_control.h"
#include "model/bridge/sideband.h"
#include "tests/bus/bridge_fixture.h"

namespace nQelPellam100 {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

class Reboot : public tBridgeFixture {
 protected:
  // The reboot maps the registers itself from the slot's node, so the fixture gives up its own
  // mapping first.
  Reboot() { space.unmap(); }

  void reboot(bool runFirstSequence = true) { rebootZorbel(false, slot.node(), runFirstSequence, status); }

  model::tSideband& sideband = board.get<model::tSideband>();
  model::tBootControl& boot = board.get<model::tBootControl>();
};

TEST_F(Reboot, RunsTheWholeSequenceAndWaitsForTheLoad) {
  board.stick(0x10, 0xFFFFFFFF, 0x02090004);
  reboot();
  EXPECT_EQ(takeCode(), kSuccess);
  EXPECT_EQ(boot.loadsFinished(), 1u);
  EXPECT_THAT(board.writes(),
              ElementsAre(W32(0x68C, 1), W32(0x688, 0x201), W32(0x740, 2), W32(0x688, 0x202), W32(0x740, 2),
                          W32(0x68C, 0x0F021201), W32(0x688, 0x04000301), W32(0x740, 2), W32(0x688, 0x04000302),
                          W32(0x740, 2),  //
                          W32(0x100, 0), W32(0x104, 0), W32(0x380, 0), W32(0xC0, 0), W32(0xC4, 0), W32(0xC8, 0),
                          W32(0xCC, 0), W32(0x58, 0),  //
                          W32(0x580, 0x19044408), W32(0x584, 0x80180808), W32(0x588, 8), W32(0x58C, 0x30006),
                          W32(0x444, 0), W32(0x510, 0x100), W32(0x514, 0xFFFFFF14), W32(0x538, 0x1B), W32(0x538, 0),
                          W32(0x590, 0xBEBD1480), W32(0x594, 0xBEC00101),  //
                          W32(0x90, 5), W32(0x84, 0x19990004), W32(0xB0, 0xA), W32(0x58, 1)));

  board.clearRecord();
  reboot(false);
  // Without the first sequence, the words with 0x201 and 0x202 are missing and only the second one
  // is sent.
  EXPECT_THAT(board.writesTo(0x688), ElementsAre(0x04000301, 0x04000302));
}

TEST_F(Reboot, LeavesASimulatedDeviceAlone) {
  // An unchanged count shows that the call returns before it allocates anything, its register
  // mapping included.
  const u64 allocations = hosted::allocationCount();
  rebootZorbel(true, slot.node(), true, status);
  EXPECT_EQ(hosted::allocationCount(), allocations);
  EXPECT_THAT(board.accesses(), testing::IsEmpty());
}

TEST_F(Reboot, EachStuckHandshakeEndsItWithItsCodeAndInItsTime) {
  // The last column tells how far the reboot came: nothing means it ended in the sideband
  // sequence, 0 that the setup had begun, and 0 with 1 that the load was started.
  const struct {
    const char* what;
    u32 offset, mask, value;
    i32 code;
    hosted::tTime time;
    std::vector<u64> controlWrites;
  } cases[] = {
      {"sideband never ready", 0x740, 1, 0, kHardwareTimeout, 1s, {}},
      {"read never completes", 0x688, 4, 0, kHardwareTimeout, 1s, {}},
      {"wrong read-back", 0x68C, 0x80, 0x80, kHardwareTimeout, 1s, {}},
      {"link half up", 0x410, 1, 0, kBadState, 0s, {0}},
      {"load never finishes", 0x58, 3, 0, kHardwareTimeout, 45s, {0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    board.clearRecord();
    board.stick(c.offset, c.mask, c.value);
    expectToTake(c.time, [&] { reboot(false); });
    EXPECT_EQ(takeCode(), c.code);
    EXPECT_EQ(board.writesTo(0x58), c.controlWrites);
    // The register is let go so that the next row fails at its own handshake and not at this one.
    board.unstick(c.offset);
  }

  hosted::failAllocation(1, hosted::kOnce, hosted::kIoMapping);
  reboot();
  EXPECT_EQ(takeCode(), kOutOfMemory);
}

// Each sequence has taken effect once its read-back, under the sequence's own mask, shows bit 0 alone.
TEST_F(Reboot, EachSequenceEndsOnlyOnItsWholeReadBack) {
  constexpr u32 kFirstPlace = 0x00000200;
  constexpr u32 kSecondPlace = 0x04000300;
  // The first sequence is judged under 0xF1, so 0x0F counts as 1 and passes while 0x81 fails. The
  // second is judged under 0x81, which lets 0x7F pass.
  const struct {
    const char* what;
    u32 place, readBack;
    bool ends;
  } cases[] = {
      {"first, bit 7 set", kFirstPlace, 0x81, false},     {"first, bits 7:4 set", kFirstPlace, 0xF1, false},
      {"first, bits 3:1 set", kFirstPlace, 0x0F, true},   {"second, bit 7 set", kSecondPlace, 0x81, false},
      {"second, bits 6:1 set", kSecondPlace, 0x7F, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    board.clearRecord();
    sideband.stuckRegisters = {{c.place, c.readBack}};
    reboot();
    EXPECT_EQ(takeCode(), c.ends ? kSuccess : kHardwareTimeout);
    // A first sequence that never takes effect leaves the second unsent.
    const bool secondSent = std::ranges::count(board.writesTo(0x688), u64{0x04000301}) == 1;
    // When the second place is stuck, the first sequence has already succeeded, so the second is
    // sent even if its own wait fails.
    EXPECT_EQ(secondSent, c.ends || c.place == kSecondPlace);
  }
}

TEST_F(Reboot, ClearsTheTimeOutWarningUnlessTheChipIsInStateTwo) {
  for (const u32 state : {1, 2}) {
    boot.state = state;
    // The warning is not an error, so the reboot still runs with it in the status.
    setTStatus2(status, kHardwareTimeoutWarning);
    reboot();
    EXPECT_EQ(takeCode(), state == 2 ? kHardwareTimeoutWarning : kSuccess);
  }
}

}  // namespace
}  // namespace nQelPellam100
