/*
 * Tests two PLL classes, tResamplingVibrex_PLLPrimitive and tOnboardVCXO_PLLPrimitive, against a
 * modelled clocking block. Users share a PLL by count: the first acquire programs it, later ones
 * have to agree with its source, and the last release switches it off. Faults raised in the model
 * show at the next acquire or come in by interrupt and go on to the observers. Many checks compare
 * the exact origin of an error as well as its code, so they depend on where the PLL code raises
 * it.
 */
#include "frame/device_codes.h"
#include "model/modules/resampling/clocking.h"
#include "primitives/clocks/resampling_pll.h"
#include "primitives/clocks/vcxo_pll.h"
#include "registers/mapped_register_bus.h"
#include "regmaps/modules/interfaces/clocking_control.h"
#include "regmaps/modules/pxie8535_by_id/clocking_control.h"
#include "regmaps/modules/resampling/clocking_control.h"
#include "tests/support/module_block_fixture.h"

namespace nQelPellam100 {
namespace {

using model::tClocking;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr char kFile[] = "tResamplingVibrex_PLLPrimitive";

// Keeps the codes in order of arrival, so a test sees both the order and the number of the
// reports.
struct tRecordingObserver : iModulePLLObserver {
  void pllFault(tStatus2& faults) override { codes.push_back(faults.getCode()); }
  std::vector<i32> codes;
};

class ModulePLL : public tModuleBlockFixture {
 protected:
  static constexpr u32 kBlock = kModule + 0x120;

  // Runs on a status of its own, so an expected failure does not spoil the shared one for the
  // calls that follow.
  tStatus2 acquire(u32 source, u32 setting = 0x123) {
    return outcomeOf([&](tStatus2& own) { pll.acquire(source, setting, own); });
  }
  model::tAccesses writes() { return takeWrites(kBlock); }

  // The order of these members matters: the PLL is built from the clocking interface, which is
  // made from a map on the modelled block. The 2 given to both the model and the PLL is their
  // interrupt bit.
  tClocking& hardware = board.add<tClocking>(kBlock, endpoint, 2);
  tOwned<iPXIe8676_ClockingControlRegMap> clocking =
      makeClockingControlRegMapInterface(addMap<tClockingControlRegMap>(kBlock), status);
  tResamplingVibrex_PLLPrimitive pll{*clocking, 2, status};
};

// 0x1123 is the setting 0x123 with bit 12 added for the backplane clock. A write of 1 to register
// 0 applies it, and a granted acquire ends with 32.
TEST_F(ModulePLL, TheFirstUserProgramsItAndTheLastSwitchesItOff) {
  ASSERT_EQ(acquire(kPLLSourceClk100).getCode(), kSuccess);
  EXPECT_THAT(writes(), ElementsAre(W32(8, 0x123), W32(0, 2), W32(8, 0x1123), W32(0, 1), W32(0, 32)));
  EXPECT_TRUE(pll.takeSourceProgrammed(status));

  // Any joins the source in use. The conflicting request writes nothing, so a single 32 is
  // recorded for the two calls. The mark was cleared when it was taken above, and joining does not
  // set it again.
  EXPECT_EQ(acquire(kPLLSourceAny).getCode(), kSuccess);
  const tStatus2 conflict = acquire(kPLLSourceOnboard);
  EXPECT_THAT(conflict, FailsAt(kPropertyConflict, kFile, 184));
  EXPECT_NE(conflict.getDescription(), nullptr);
  EXPECT_FALSE(pll.takeSourceProgrammed(status));
  EXPECT_THAT(writes(), ElementsAre(W32(0, 32)));

  // With two users, the first release writes nothing and the second writes 64. The third finds the
  // count at 0 and has no effect.
  pll.release(status);
  EXPECT_TRUE(hardware.isInUse());
  pll.release(status);
  pll.release(status);
  EXPECT_THAT(writes(), ElementsAre(W32(0, 64)));

  // With no user left, Any means the onboard source and not the one used last.
  EXPECT_EQ(acquire(kPLLSourceAny).getCode(), kSuccess);
  EXPECT_FALSE(hardware.usesBackplaneClock());
  EXPECT_EQ(pll.getUserCount(), 1u);
}

// The register takes the low 12 bits of the setting, 0x8D8, while getConfiguredValue gives back
// all of 0xF8D8. An acquire with the same setting and source has nothing to program, so it writes
// 32 alone. Once there is a user, initialize is refused without a write.
TEST_F(ModulePLL, InitializeKeepsTheSettingOfItsUsers) {
  EXPECT_THAT(outcomeOf([&](tStatus2& own) { pll.getConfiguredValue(own); }), FailsAt(kBadState, kFile, 289));
  pll.initialize(0xF8D8, kPLLSourceOnboard, status);
  EXPECT_THAT(writes(), ElementsAre(W32(8, 0x8D8), W32(0, 1)));

  ASSERT_EQ(acquire(kPLLSourceOnboard, 0xF8D8).getCode(), kSuccess);
  EXPECT_THAT(outcomeOf([&](tStatus2& own) { pll.initialize(1, kPLLSourceClk100, own); }),
              FailsAt(kBadState, kFile, 121));
  EXPECT_THAT(writes(), ElementsAre(W32(0, 32)));
  EXPECT_EQ(pll.getConfiguredValue(status), 0xF8D8u);
}

// The acquires fail at different stages: an unknown source, a clock that is absent, a block that
// stays busy, and a lock lost after the source was applied. None of them may leave a user counted
// or the block in use.
TEST_F(ModulePLL, AFailedAcquireCountsNoUser) {
  EXPECT_THAT(acquire(5), FailsAt(kBadState, "pllenumtranslators", 30));

  hardware.backplaneClockPresent = false;
  EXPECT_THAT(acquire(kPLLSourceClk100), FailsAt(kPLLLockTimeout, "tHardwarePollingTimer", 62));
  hardware.backplaneClockPresent = true;

  hardware.stuckBusy = true;
  EXPECT_EQ(acquire(kPLLSourceOnboard).getCode(), kPLLLockTimeout);
  hardware.stuckBusy = false;

  // The lock is lost again as soon as the source has been applied.
  board.observe([&](const model::tAccess& access) {
    if (testing::Value(access, W32(kBlock, 1))) hardware.fail(tClocking::kLockLost);
  });
  EXPECT_THAT(acquire(kPLLSourceClk100), FailsAt(kPLLLockTimeout, kFile, 242));
  EXPECT_EQ(pll.getUserCount(), 0u);
  EXPECT_FALSE(hardware.isInUse());

  // Only a lost lock alone reads as a lock that never came; with another flag beside it, it is reported as lost.
  board.observe([&](const model::tAccess& access) {
    if (testing::Value(access, W32(kBlock, 1))) hardware.fail(tClocking::kLockLost | tClocking::kFaultBit5);
  });
  EXPECT_THAT(acquire(kPLLSourceClk100), FailsAt(kPLLUnlocked, kFile, 472));
  EXPECT_EQ(pll.getUserCount(), 0u);
  board.observe({});
}

// After the failed switch the block may be on the backplane clock although the last good source
// was the onboard one. That source must be programmed again and not be taken as still in place.
TEST_F(ModulePLL, AFailedSwitchOfTheSourceIsNotMistakenForTheOldOne) {
  pll.initialize(0x123, kPLLSourceOnboard, status);
  hardware.backplaneClockPresent = false;
  ASSERT_EQ(acquire(kPLLSourceClk100).getCode(), kPLLLockTimeout);
  EXPECT_EQ(acquire(kPLLSourceOnboard).getCode(), kSuccess);
  EXPECT_FALSE(hardware.usesBackplaneClock());
}

// Fault bit 3 can be overcome: the acquire writes 0x100, applies the source again with 1 and then
// counts its user. Any stays on the backplane clock because the first user holds it.
TEST_F(ModulePLL, APassingFaultRestartsTheLoopOnTheSourceInUse) {
  ASSERT_EQ(acquire(kPLLSourceClk100).getCode(), kSuccess);
  hardware.fail(tClocking::kFaultBit3);
  writes();
  EXPECT_EQ(acquire(kPLLSourceAny).getCode(), kSuccess);
  EXPECT_THAT(writes(), ElementsAre(W32(0, 0x100), W32(0, 1), W32(0, 32)));
  EXPECT_TRUE(hardware.usesBackplaneClock());

  // The restarted loop has to lock again, as on its first use.
  hardware.fail(tClocking::kFaultBit3);
  hardware.backplaneClockPresent = false;
  EXPECT_THAT(acquire(kPLLSourceAny), FailsAt(kPLLLockTimeout, "tHardwarePollingTimer", 62));
  // The third acquire failed, so only the first two are counted.
  EXPECT_EQ(pll.getUserCount(), 2u);
}

// Both acquires fail alike, but 0x200 is written only once, so the second failure does not depend
// on another write to the block.
TEST_F(ModulePLL, APermanentFaultFailsEveryLaterAcquire) {
  hardware.fail(tClocking::kFaultBit4);
  EXPECT_THAT(acquire(kPLLSourceOnboard), FailsAt(kPLLFaultBit4, kFile, 459));
  EXPECT_THAT(acquire(kPLLSourceOnboard), FailsAt(kPLLFaultBit4, kFile, 459));
  EXPECT_THAT(writes(), ElementsAre(W32(0, 0x200)));
}

TEST_F(ModulePLL, EveryObserverHearsOfTheGravestFault) {
  tRecordingObserver first, second;
  pll.addObserver(&first, status);
  pll.addObserver(&second, status);
  serve(pll);
  // All bits but bit 2, the PLL's own. Such a call must not even read the block.
  const u16 foreignBits = 0xFFFB;
  EXPECT_EQ(pll.handleInterrupt(&foreignBits, status), 0u);
  EXPECT_THAT(board.accesses(), IsEmpty());

  // The faults come in rising gravity, so each new one is the gravest whatever is still latched
  // from those before it, and the codes follow one for one.
  for (const u32 fault : {tClocking::kFaultBit5, tClocking::kFaultBit3, tClocking::kFaultBit4, tClocking::kFaultBit6}) {
    hardware.fail(fault);
    hosted::settle();
  }
  EXPECT_THAT(first.codes, ElementsAre(kPLLUnlocked, kPLLFaultBit3, kPLLFaultBit4, kPLLFaultBit6));
  EXPECT_EQ(second.codes, first.codes);

  pll.removeAllObservers(status);
  hardware.fail(tClocking::kLockLost);
  hosted::settle();
  EXPECT_EQ(first.codes.size(), 4u);
}

// One user is counted directly and one through tPLLUse, whose second acquire adds nothing. Its
// release has to work although the status already holds an error, or the user would stay counted
// after a failed task. Its second release must not take away the direct user.
TEST_F(ModulePLL, AUseIsGivenBackOnceEvenUnderAnError) {
  ASSERT_EQ(acquire(kPLLSourceOnboard).getCode(), kSuccess);
  tPLLUse use(pll);
  use.acquire(kPLLSourceOnboard, 0x123, status);
  use.acquire(kPLLSourceOnboard, 0x123, status);
  EXPECT_EQ(pll.getUserCount(), 2u);
  setTStatus2(status, kFirmwareFault);
  use.release(status);
  use.release(status);
  EXPECT_EQ(pll.getUserCount(), 1u);
}

using VCXO = tModuleBlockFixture;

// This initialize takes no setting and programs 0x8D8; the backplane clock again adds bit 12,
// which gives 0x18D8. The block is reached at 0x100 in a window over the module and uses interrupt
// 3.
TEST_F(VCXO, HasItsOwnSettingInterruptAndOrigins) {
  constexpr u32 kBlock = kModule + 0x100;
  auto& hardware = board.add<tClocking>(kBlock, endpoint, 3);
  tMappedRegisterBus window(bus->getMappedBase() + kModule, 0x1000, 0, status);
  tPxie8535_ClockingControlRegMap map(window, 0x100, 0x40);
  {
    tOnboardVCXO_PLLPrimitive pll(map, status);
    tRecordingObserver observer;
    pll.addObserver(&observer, status);
    serve(pll);
    pll.initialize(status);
    pll.acquire(kPLLSourceClk100, status);
    EXPECT_THAT(takeWrites(kBlock), ElementsAre(W32(8, 0x8D8), W32(0, 1), W32(8, 0x18D8), W32(0, 1), W32(0, 32)));
    EXPECT_THAT(outcomeOf([&](tStatus2& own) { pll.acquire(kPLLSourceOnboard, own); }),
                FailsAt(kPropertyConflict, "tOnboardVCXO_PLLPrimitive", 196));

    hardware.fail(tClocking::kLockLost);
    hosted::settle();
    EXPECT_THAT(observer.codes, ElementsAre(kPLLUnlocked));
    // The interrupt still leads to the PLL and its observer, so it is detached before both go out
    // of scope.
    detachInterrupts();
  }
  // The PLL was still acquired when its scope ended, so its destruction has to give the block up.
  EXPECT_FALSE(hardware.isInUse());
}

// The gravest of the latched faults is reported.
TEST_F(VCXO, EachFaultAndABadSourceCarryTheClassWord) {
  // The pairs of faults show the ranking: bit 6 over bit 4, bit 4 over bit 3, bit 3 over bit 5.
  // The row without a fault asks for the unknown source 5 instead.
  struct tCase {
    u32 faults;
    u32 source;
    i32 code;
    u32 line;
  };
  const tCase cases[] = {
      {tClocking::kFaultBit6 | tClocking::kFaultBit4, 0, -201507, 468},
      {tClocking::kFaultBit4 | tClocking::kFaultBit3, 0, -201504, 474},
      {tClocking::kFaultBit3 | tClocking::kFaultBit5, 0, -201506, 480},
      {tClocking::kFaultBit5, 0, -200246, 487},
      {0, 5, -50150, 29},
  };
  auto& hardware = board.add<tClocking>(kModule + 0x100, endpoint, 3);
  tMappedRegisterBus window(bus->getMappedBase() + kModule, 0x1000, 0, status);
  tPxie8535_ClockingControlRegMap map(window, 0x100, 0x40);
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.line);
    tOnboardVCXO_PLLPrimitive pll(map, status);
    pll.initialize(status);
    // The rows share one hardware model, so initialize also has to succeed after the fault of the
    // row before.
    ASSERT_EQ(status.getCode(), kSuccess);
    hardware.fail(c.faults);
    EXPECT_THAT(outcomeOf([&](tStatus2& own) {
                  if (c.faults == 0) pll.acquire(c.source, own);
                  pll.refreshAndReport(own);
                }),
                FailsAt(c.code, "tOnboardVCXO_PLLPrimitive", c.line));
  }

  // Only the lock is lost, as soon as the new source has been applied.
  tOnboardVCXO_PLLPrimitive pll(map, status);
  pll.initialize(status);
  board.observe([&](const model::tAccess& access) {
    if (testing::Value(access, W32(kModule + 0x100, 1))) hardware.fail(tClocking::kLockLost);
  });
  EXPECT_THAT(outcomeOf([&](tStatus2& own) { pll.acquire(kPLLSourceClk100, own); }),
              FailsAt(-201366, "tOnboardVCXO_PLLPrimitive", 255));
  board.observe({});
}

// The busy waits last 10 s before a reference is selected and 5 s after a configuration, the wait for lock 1 s. A bit
// that changes just inside a limit is seen; one that changes after it fails the call.
TEST_F(VCXO, EachWaitEndsAtItsLimit) {
  using namespace std::chrono_literals;
  constexpr u32 kState = kModule + 0x100 + 0x04;
  constexpr u32 kBusy = 1, kLocked = 2;
  struct tCase {
    bool initialize;  // or acquire the backplane clock
    u32 bit;
    std::chrono::milliseconds changes;
    i32 code;
  };
  // Each limit has two rows, one that changes the bit 100 ms before it and one 100 ms after it.
  const tCase cases[] = {
      {true, kBusy, 9900ms, kSuccess}, {true, kBusy, 10100ms, -201366},   {false, kBusy, 4900ms, kSuccess},
      {false, kBusy, 5100ms, -201366}, {false, kLocked, 900ms, kSuccess}, {false, kLocked, 1100ms, -201366},
  };
  board.add<tClocking>(kModule + 0x100, endpoint, 3);
  tMappedRegisterBus window(bus->getMappedBase() + kModule, 0x1000, 0, status);
  tPxie8535_ClockingControlRegMap map(window, 0x100, 0x40);
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.changes.count());
    tOnboardVCXO_PLLPrimitive pll(map, status);
    // Done before the bit is held, so that only the wait inside acquire is measured.
    if (!c.initialize) pll.initialize(status);
    ASSERT_EQ(status.getCode(), kSuccess);
    // Busy is held at 1 and locked at 0, the values that keep each wait going, until the scheduled
    // change frees the register.
    board.stick(kState, c.bit, c.bit == kBusy ? kBusy : 0);
    board.schedule().after(c.changes, [&] { board.unstick(kState); });
    const hosted::tTime start = hosted::now();
    const tStatus2 outcome =
        outcomeOf([&](tStatus2& own) { c.initialize ? pll.initialize(own) : pll.acquire(kPLLSourceClk100, own); });
    if (c.code == kSuccess) {
      EXPECT_EQ(outcome.getCode(), kSuccess);
      EXPECT_GE(hosted::now() - start, c.changes);
    } else {
      EXPECT_THAT(outcome, FailsAt(c.code, "tHardwarePollingTimer", 62));
      // The call has to give up before the bit changes. Together with the row below the limit this
      // fixes it within 200 ms, for the first pair between 9.9 s and 10.1 s.
      EXPECT_LT(hosted::now() - start, c.changes);
    }
    // After a timeout the scheduled change is still to come. Moving the clock past it lets it fire
    // here; later it would free the bit held for the next row.
    hosted::advance(200ms);
    board.unstick(kState);
  }
}

// A lost observer is reported under the word of the PLL class whose list could not grow.
TEST_F(VCXO, ALostObserverNamesThePLLClass) {
  tMappedRegisterBus window(bus->getMappedBase() + kModule, 0x1000, 0, status);
  tPxie8535_ClockingControlRegMap vcxoMap(window, 0x100, 0x40);
  tOwned<iPXIe8676_ClockingControlRegMap> resamplingMap =
      makeClockingControlRegMapInterface(addMap<tClockingControlRegMap>(kModule + 0x120), status);
  tOnboardVCXO_PLLPrimitive vcxo(vcxoMap, status);
  tResamplingVibrex_PLLPrimitive resampling(*resamplingMap, 2, status);
  ASSERT_EQ(status.getCode(), kSuccess);
  const std::pair<tModulePLL*, const char*> cases[] = {{&vcxo, "tOnboardVCXO_PLLPrimitive"}, {&resampling, kFile}};
  for (const auto& [pll, file] : cases) {
    SCOPED_TRACE(file);
    tRecordingObserver observer;
    tStatus2 own;
    // The next allocation fails, which is the growth of the observer list. This is switched off
    // right after the call, before the checks need memory of their own.
    hosted::failAllocation(1);
    pll->addObserver(&observer, own);
    hosted::stopFailingAllocations();
    EXPECT_EQ(own.getCode(), -50352);
    EXPECT_STREQ(own.getFile(), file);
    EXPECT_NE(own.getLine(), 0u);
  }
}

}  // namespace
}  // namespace nQelPellam100
