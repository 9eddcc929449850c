#include "model/accessories/port.h"
#include "model/bridge/boot_control.h"
#include "model/modules/common_block.h"
#include "platform/hosted/routing/routing.h"
#include "tests/support/access_matchers.h"
#include "tests/support/device_fixture.h"

// What sets the four families that scan one converter on the timing controller apart: the codes that each serves, what
// each applies again after a reset, the route that one of them refuses and where each has its accessory. Gorsk, which
// has an engine of its own, has its rows with its driver; the power amplifier has its own with its driver.
namespace nQelVarnel100 {
namespace {

using namespace nDriverControl;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

constexpr i32 kBadPointerCode = -50004;
constexpr i32 kNotSupportedCode = -50256;
constexpr i32 kNotFoundCode = -88708;
constexpr i32 kRouteForbiddenCode = -89137;
constexpr i32 kFPGATooOldCode = -201168;

constexpr char kCalAccessory[] = "PXIe_VX_CalAccessory";
constexpr u32 kForbiddenField = 0x28000061;
constexpr u32 kTriggerRoutableIndex = 6;  // after the input, the four counters and the PLL
constexpr model::tWindow kTriggerBlock = {0x20000, 0x107};

struct tFamily {
  const char* model;
  bool publishesCalAccessory;  // codes 70 and 71
  bool clearsTriggerA4;        // trigger register 0xA4 := 0 at every open
  bool loadsChannelTable;      // module register 0x140, once for each of eight channels
  bool announcesReboot;        // module register 0x180 := 1 before the bridge chip reboots
  bool refusesForbiddenField;  // on its trigger routable
  // Where the close gives the storage's port back: before the accessory's shutdown, before the channels' disable, or
  // after it.
  enum { kBeforeAccessory, kBeforeChannels, kAfterChannels } releasesStorage = kAfterChannels;
};

constexpr tFamily kFamilies[] = {
    {.model = "8562", .publishesCalAccessory = true},
    {.model = "8564"},
    {.model = "8512",
     .clearsTriggerA4 = true,
     .announcesReboot = true,
     .refusesForbiddenField = true,
     .releasesStorage = tFamily::kBeforeChannels},
    {.model = "8532", .clearsTriggerA4 = true, .loadsChannelTable = true, .releasesStorage = tFamily::kBeforeAccessory},
};

void PrintTo(const tFamily& family, std::ostream* out) { *out << family.model; }

struct ScanningFamily : tDeviceFixture, testing::WithParamInterface<tFamily> {
  ScanningFamily() : tDeviceFixture(GetParam().model) {}

  model::tAccessoryPort& port = board.get<model::tAccessoryPort>();
};

TEST_P(ScanningFamily, ServesTheAccessoryHooksAndNotTheAmplifiersCode) {
  const tFamily& family = GetParam();
  if (family.publishesCalAccessory) {
    EXPECT_THAT(control(kPublishAccessory), FailsAt(kBadPointerCode, "tBrisaDriver", 1079));
  } else {
    EXPECT_EQ(codeOf(kPublishAccessory), kSuccess);
  }
  EXPECT_EQ(codeOf(kWithdrawAccessory), kSuccess);
  EXPECT_THAT(control(74, packed(1u, 1u), sizeof(u32)), FailsAt(kNotSupportedCode, "tPXIe_VXDriver", 431));

  port.plug();
  ASSERT_EQ(open(), kSuccess);
  board.clearRecord();
  EXPECT_EQ(codeOf(kPublishAccessory), kSuccess);
  EXPECT_EQ(reservation(kCalAccessory), family.publishesCalAccessory ? kSuccess : kNotFoundCode);
  EXPECT_EQ(codeOf(kWithdrawAccessory), kSuccess);
  EXPECT_EQ(reservation(kCalAccessory), kNotFoundCode);
  EXPECT_THAT(control(74, packed(1u, 1u), sizeof(u32)), FailsAt(kNotSupportedCode, "tPXIe_VXDriver", 431));
  if (!family.publishesCalAccessory) {
    EXPECT_THAT(board.writes(), IsEmpty());
  }
}

TEST_P(ScanningFamily, ReadsAndAppliesItsSetupAgainAfterEitherReset) {
  const tFamily& family = GetParam();
  ASSERT_EQ(open(), kSuccess);
  auto& boot = board.get<model::tBootControl>();
  for (const u32 code : {kSoftReset, kResetWithReboot}) {
    const u32 loads = boot.loadsFinished();
    board.clearRecord();
    ASSERT_EQ(codeOf(code), kSuccess) << code;
    EXPECT_EQ(boot.loadsFinished(), loads + (code == kResetWithReboot ? 1 : 0)) << code;
    EXPECT_THAT(board.writes(), Contains(W8(0x200D4, 0x27))) << code;
    EXPECT_THAT(board.writes(), Contains(W32(0x38000 + 0x2208, 0x18))) << code;
    EXPECT_THAT(board.accesses(), Contains(R32(0x38000 + 0x04))) << code;  // the FPGA's version, checked again
    if (family.clearsTriggerA4) {
      EXPECT_THAT(board.writesTo(0x200A4), ElementsAre(0)) << code;
    } else {
      EXPECT_THAT(board.writesTo(0x200A4), IsEmpty()) << code;
    }
    EXPECT_THAT(board.writesTo(0x38140), SizeIs(family.loadsChannelTable ? 8 : 0)) << code;
    if (family.announcesReboot && code == kResetWithReboot) {
      EXPECT_THAT(board.writes(), Contains(W32(0x38180, 1))) << code;
    } else {
      EXPECT_THAT(board.writes(), Not(Contains(W32(0x38180, 1)))) << code;
    }
    EXPECT_EQ(reservation("ChannelInterface"), kSuccess) << code;
  }
}

// The storage gives its port back to the bridge (0 written to the bridge's port register 0xE0) at the family's own step
// of the close, seen against the accessory's first shutdown write and the channels' first disable write.
TEST_P(ScanningFamily, GivesTheStoragesPortBackAtItsOwnStepOfTheClose) {
  ASSERT_EQ(open(), kSuccess);
  board.clearRecord();
  ASSERT_EQ(close(), kSuccess);
  const model::tAccesses all = board.accesses();
  const auto firstWriteTo = [&](u32 offset) {
    return std::ranges::find_if(all, [&](const model::tAccess& access) {
      return access.direction == model::tDirection::kWrite && access.offset == offset;
    });
  };
  const auto storage = firstWriteTo(0xE0);
  const auto channels = firstWriteTo(0x38230);
  const auto accessory = firstWriteTo(0x20554);  // on the timing controller's digital blocks
  ASSERT_NE(storage, all.end());
  ASSERT_NE(channels, all.end());
  switch (GetParam().releasesStorage) {
    case tFamily::kBeforeAccessory:
      ASSERT_NE(accessory, all.end());
      EXPECT_LT(storage, accessory);
      break;
    case tFamily::kBeforeChannels:
      EXPECT_LT(storage, channels);
      if (accessory != all.end()) {
        EXPECT_GT(storage, accessory);
      }
      break;
    case tFamily::kAfterChannels:
      EXPECT_GT(storage, channels);
      break;
  }
}

TEST_P(ScanningFamily, RoutesTheOneForbiddenFieldUnlessItsBoardCannot) {
  ASSERT_EQ(open(), kSuccess);
  board.clearRecord();
  tStatus2 status;
  iRoutableResource* const lines = hosted::findRoutable(module.guid, kTriggerRoutableIndex, status);
  ASSERT_NE(lines, nullptr);
  lines->route(kForbiddenField, 1, status);
  if (GetParam().refusesForbiddenField) {
    EXPECT_THAT(status, FailsAt(kRouteForbiddenCode, "tTriggersRoutable", 90));
    EXPECT_THAT(board.writes(), IsEmpty());
  } else {
    EXPECT_EQ(status.getCode(), kSuccess);
    EXPECT_THAT(board.writes(kTriggerBlock), SizeIs(1));
  }
}

// An FPGA too old to use still leaves the routing in place, but nothing of the family published.
TEST_P(ScanningFamily, KeepsItsRoutingButPublishesNothingAfterALoadFailure) {
  board.get<model::tCommonBlock>().version = 0;
  ASSERT_EQ(open(), kSuccess);
  tStatus2 status;
  EXPECT_NE(hosted::findRoutable(module.guid, kTriggerRoutableIndex, status), nullptr);
  for (const char* name : {"ChannelInterface", "AITimingController", "PXIe_VX_Accessory", "tEEPROM"}) {
    EXPECT_EQ(reservation(name), kFPGATooOldCode) << name;
  }
  ASSERT_EQ(close(), kSuccess);
  EXPECT_EQ(hosted::findRoutable(module.guid, kTriggerRoutableIndex, status), nullptr);
}

TEST_P(ScanningFamily, ReachesTheAccessoryThroughTheBlocksItIsWiredTo) {
  model::tAccessory& accessory = port.plug();
  ASSERT_EQ(open(), kSuccess);
  accessory.eeprom.bytes[600] = 0x5A;
  accessory.eeprom.bytes[601] = 0xA5;
  ASSERT_EQ(codeOf(kReadAccessoryEEPROM, packed(u16{600}, 2u), 2), kSuccess);
  EXPECT_THAT(reply, ElementsAre(0x5A, 0xA5));
}

INSTANTIATE_TEST_SUITE_P(, ScanningFamily, testing::ValuesIn(kFamilies),
                         [](const auto& info) { return std::string(info.param.model); });

}  // namespace
}  // namespace nQelVarnel100
