/*
 * Opens a modelled 8535 and checks the wait between the reset of its front-end groups and the
 * reading of their status. Both tests hook the board's register accesses and take the write to the
 * fourth group's reset register as the start of the wait. One plants a group fault and looks at
 * what the open reports, the other takes time stamps from inside the hook. The hooks refer to
 * locals of the test, so they must be removed before those go.
 */
#include "frame/device_codes.h"
#include "model/modules/pxie_8535/front_end.h"
#include "model/recipes/pxie_8535.h"
#include "platform/hosted/hrt/time.h"
#include "platform/hosted/kernel/clock.h"
#include "tests/support/access_matchers.h"
#include "tests/support/device_fixture.h"

namespace nQelVarnel100 {
namespace {

using namespace nDriverControl;
using namespace std::chrono_literals;

constexpr u32 kFPGA = model::k8535ModuleBase;
// Groups lie 0x1C apart, so the fourth reset is at 0x42C + 0x54 = 0x480, four bytes below that
// group's status at 0x484.
constexpr u32 kLastGroupReset = kFPGA + 0x42C + 3 * 0x1C;
constexpr u32 kGroupStatus[] = {kFPGA + 0x430, kFPGA + 0x44C, kFPGA + 0x468, kFPGA + 0x484};
constexpr char kChannels[] = "tPXIe_8535ChannelConfigPrimitive";

class Pxie8535Edges : public tDeviceFixture {
 protected:
  Pxie8535Edges() : tDeviceFixture("8535") {}

  /// Runs `action` once, when the front end's first reset has been written.
  void afterTheFirstReset(std::function<void()> action) {
    board.observe([this, action](const model::tAccess& access) {
      if (access.direction == model::tDirection::kWrite && access.offset == kLastGroupReset && !reset_) {
        reset_ = true;
        action();
      }
    });
  }

  model::t8535FrontEnd& frontEnd = board.get<model::t8535FrontEnd>();

 private:
  bool reset_ = false;
};

// The front end's groups are looked at 100 ms after their reset: a fault that has gone by then is no fault.
TEST_F(Pxie8535Edges, AGroupFaultCountsOnlyIfItOutlastsTheSettlingTime) {
  for (const auto& [lasts, code] : {std::pair{99ms, kSuccess}, {101ms, -50152}}) {
    SCOPED_TRACE(lasts.count());
    tStatus2 status;
    // Each pass replaces the driver, so the open below starts from one that has not yet been
    // through a reset.
    module.deleteDriver();
    module.attach(status);
    model::tTimer repair(board.schedule());
    frontEnd.faultyGroups = 0b0001;
    afterTheFirstReset([&] { repair.once(lasts, [&] { frontEnd.faultyGroups = 0; }); });
    status = control(kOpenWithValue, packed(u32{1}));
    EXPECT_EQ(status.getCode(), code);
    EXPECT_STREQ(status.getFile(), code == kSuccess ? "" : kChannels);
    // The observer holds references to this pass's timer and loop variables, so it has to go
    // before the pass ends.
    board.observe(nullptr);
    frontEnd.faultyGroups = 0;
    close();
  }
}

TEST_F(Pxie8535Edges, TheSettlingTimeIsMeasuredOnThePreciseTimebase) {
  // Each pair holds the count of precise clock reads and the time at that access.
  std::optional<std::pair<u64, hosted::tTime>> resetDone;
  std::optional<std::pair<u64, hosted::tTime>> firstCheck;
  board.observe([&](const model::tAccess& access) {
    const auto now = std::pair(hosted::preciseReads(), hosted::now());
    if (access.direction == model::tDirection::kWrite && access.offset == kLastGroupReset && !resetDone) {
      resetDone = now;
    } else if (access.offset == kGroupStatus[2] && resetDone && !firstCheck) {
      firstCheck = now;
    }
  });
  ASSERT_EQ(open(), kSuccess);
  board.observe(nullptr);
  // The check is recorded only after a reset was, so this one assertion covers both dereferences
  // below.
  ASSERT_TRUE(firstCheck.has_value());
  EXPECT_GE(firstCheck->second - resetDone->second, 100ms);
  // The count must have grown in between; elapsed time alone would not show which clock was used.
  EXPECT_GT(firstCheck->first, resetDone->first);
}

}  // namespace
}  // namespace nQelVarnel100
