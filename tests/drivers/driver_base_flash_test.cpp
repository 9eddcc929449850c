#include "drivers/base/driver.h"
#include "drivers/parts/controller_input.h"
#include "frame/device_codes.h"
#include "model/bridge/fpga_configuration.h"
#include "model/recipes/chips.h"
#include "regmaps/controller/triggers.h"
#include "tests/support/access_matchers.h"
#include "tests/support/device_fixture.h"

// What the configuration flash is given besides its bytes: the time after each command, a posting read after each
// move of its select line, and the flash's own word that it is done.
namespace nQelVarnel100 {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

constexpr u32 kSelect = 0x200E0;
constexpr u32 kTriggerStatus = 0x200DC;

class tFlashingDriver final : public tPXIe_VXDriver {
 public:
  ~tFlashingDriver() override { closeForDestruction(); }
  using tPXIe_VXDriver::programFPGAFlash;

  /// Raises another output line that software drives through the trigger block's register 0x0E0.
  void raiseLine(u32 line, tStatus2& status) {
    if (!chipset_.hasBus()) createBus(status);
    if (tTriggers* const triggers = status.isFatal() ? nullptr : chipset_.bus().getTriggers(status))
      triggers->reg0E0.writeBits(tBits(line), 1, status);
  }

 private:
  void addRegisterLayouts(tStatus2& status) override { chipset_.addLayout(kControllerInputLayout, status); }
  void createEEPROM(tStatus2&) override {}
  void createResources(tStatus2&) override {}
  void createResourcePools(tStatus2&) override {}
  void createRoutables(tStatus2&) override {}
  void destroyResources(tStatus2&) override {}
};

class DriverBaseFlash : public tDeviceFixture {
 protected:
  DriverBaseFlash() : tDeviceFixture("8562") {
    tStatus2 status;
    driver.attach(module.guid, module.node().handle(), status);
    EXPECT_EQ(status.getCode(), kSuccess);
  }

  tFlashingDriver driver;
};

TEST_F(DriverBaseFlash, EachCommandIsFollowedByItsWait) {
  // From each time the select line goes high to the next time it goes low, and from the last one to the end.
  std::vector<std::chrono::nanoseconds> raised;
  std::vector<std::chrono::microseconds> waits;
  board.observe([&](const model::tAccess& access) {
    if (access.offset != kSelect || access.direction != model::tDirection::kWrite) return;
    if (access.value == 8) {
      raised.push_back(hosted::now());
    } else if (!raised.empty()) {
      waits.push_back(std::chrono::duration_cast<std::chrono::microseconds>(hosted::now() - raised.back()));
    }
  });
  tStatus2 status;
  driver.programFPGAFlash(tBytes{1, 2, 3, 4}, status);
  board.observe({});
  ASSERT_EQ(status.getCode(), kSuccess);
  ASSERT_FALSE(raised.empty());
  waits.push_back(std::chrono::duration_cast<std::chrono::microseconds>(hosted::now() - raised.back()));

  // The command that announces the image is followed by the image at once.
  const std::chrono::microseconds expected[] = {50000us, 1000us, 1000000us, 1000us, 0us, 10000us, 10000us, 100000us};
  ASSERT_EQ(waits.size(), std::size(expected));
  for (size_t i = 0; i < waits.size(); ++i) {
    EXPECT_GE(waits[i], expected[i]) << "after select " << i;
    EXPECT_LE(waits[i], expected[i] + expected[i] / 10 + 100us) << "after select " << i;
  }
}

TEST_F(DriverBaseFlash, EachMoveOfTheSelectLineIsPosted) {
  tStatus2 status;
  board.clearRecord();
  driver.programFPGAFlash(tBytes{1, 2, 3, 4}, status);
  ASSERT_EQ(status.getCode(), kSuccess);
  // Each write to the select line, its source (0x0BD) or the line's enable (0x0A4) is next followed, among the
  // trigger block's accesses, by a read of its status register.
  std::vector<model::tAccess> triggers;
  for (const model::tAccess& access : board.accesses()) {
    if (access.offset >= model::kControllerBase && access.offset < model::kControllerBase + 0x107) {
      triggers.push_back(access);
    }
  }
  size_t moves = 0;
  for (size_t i = 0; i < triggers.size(); ++i) {
    const model::tAccess& access = triggers[i];
    if (access.direction != model::tDirection::kWrite) continue;
    ++moves;
    ASSERT_LT(i + 1, triggers.size()) << "write to " << access.offset;
    // The line's source and enable are prepared together, then posted once.
    if (access.offset == 0x200BD) continue;
    EXPECT_EQ(triggers[i + 1].direction, model::tDirection::kRead) << "write to " << access.offset << ", " << i;
    EXPECT_EQ(triggers[i + 1].offset, kTriggerStatus) << "write to " << access.offset << ", " << i;
  }
  EXPECT_EQ(moves, 2u + 16u);
}

// The select line's source and enable are set by the first image alone (a later image neither writes them nor posts
// them again), and each move of the line changes its own bit
// of 0x0E0 only: another line that software holds high stays high through every image.
TEST_F(DriverBaseFlash, TheSelectLineIsPreparedOnceAndMovesOnlyItsOwnBit) {
  tStatus2 status;
  driver.raiseLine(0, status);
  ASSERT_EQ(status.getCode(), kSuccess);
  const auto accessesTo = [&](u32 offset, model::tDirection direction) {
    std::vector<u64> values;
    for (const model::tAccess& access : board.accesses()) {
      if (access.offset == offset && access.direction == direction) values.push_back(access.value);
    }
    return values;
  };
  const auto writesTo = [&](u32 offset) { return accessesTo(offset, model::tDirection::kWrite); };
  for (const size_t preparations : {1u, 0u}) {
    SCOPED_TRACE(preparations == 1 ? "first image" : "second image");
    board.clearRecord();
    driver.programFPGAFlash(tBytes{1, 2, 3, 4}, status);
    ASSERT_EQ(status.getCode(), kSuccess);
    EXPECT_EQ(writesTo(0x200BD).size(), preparations);
    EXPECT_EQ(writesTo(0x200A4).size(), preparations);
    const std::vector<u64> select = writesTo(kSelect);
    EXPECT_THAT(select, testing::Contains(0x9u));
    EXPECT_THAT(select, testing::Contains(0x1u));
    EXPECT_THAT(select, testing::Each(testing::AnyOf(0x1u, 0x9u)));
    // A posting read for each of the 16 moves of the line (two for each of the seven commands, two around the
    // image), and one for the preparation.
    EXPECT_EQ(accessesTo(kTriggerStatus, model::tDirection::kRead).size(), 16 + preparations);
  }
}

// A flash that is not done at the end: the port's status word (bridge register 0x448) reads another value than 32.
TEST_F(DriverBaseFlash, AFlashThatIsNotDoneFailsTheWrite) {
  board.stickLow(0x448, 1 << 5);
  tStatus2 status;
  driver.programFPGAFlash(tBytes{1, 2, 3, 4}, status);
  EXPECT_THAT(status, FailsAt(kFirmwareFault, "tPXIe_VXDriver", 554));
  // The port is given back: the next image goes out whole.
  board.unstick(0x448);
  releaseStatus2(status);
  driver.programFPGAFlash(tBytes{1, 2, 3, 4}, status);
  EXPECT_EQ(status.getCode(), kSuccess);
}

// Once the image's first eight bytes are out (bridge register 0x460), the port's status word reads 8, the flash's
// error: the write fails inside the image, and the flash is still deselected at the end, its select line high and
// posted, before the port is given back.
TEST_F(DriverBaseFlash, AFailureInsideTheImageStillDeselectsTheFlash) {
  board.observe([&](const model::tAccess& access) {
    if (access.offset == 0x460 && access.bits == 64) board.stick(0x448, 0xFF, 8);
  });
  tStatus2 status;
  board.clearRecord();
  driver.programFPGAFlash(tBytes{1, 2, 3, 4, 5, 6, 7, 8, 9}, status);
  board.observe({});
  EXPECT_THAT(status, FailsIn(kFirmwareFault, "tconfigporthelper")) << "the image's own error is kept";

  std::vector<model::tAccess> after;  // from the last write to the select line on
  for (const model::tAccess& access : board.accesses()) {
    if (access.offset == kSelect && access.direction == model::tDirection::kWrite) after.clear();
    if (access.offset == kSelect || access.offset == kTriggerStatus) after.push_back(access);
  }
  EXPECT_THAT(after, ElementsAre(W16(kSelect, 0x8), R32(kTriggerStatus)));

  board.unstick(0x448);
  releaseStatus2(status);
  driver.programFPGAFlash(tBytes{1, 2, 3, 4}, status);
  EXPECT_EQ(status.getCode(), kSuccess) << "the port was given back";
}

}  // namespace
}  // namespace nQelVarnel100
