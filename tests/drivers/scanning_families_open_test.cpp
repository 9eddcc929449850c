#include <vector>

#include "model/core/access.h"
#include "platform/hosted/routing/routing.h"
#include "tests/support/access_matchers.h"
#include "tests/support/device_fixture.h"

// The conversation with which each family that scans one converter on the timing controller builds its resources at
// open, from the first trigger write to the FPGA version read that follows them: the controller's lines to the module,
// the endpoint, the engine and the channel interface in every family, then the accessory on the blocks that the family
// wires it to. Gorsk, whose engine is its own, has its conversation with its driver.
namespace nQelVarnel100 {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

constexpr u32 kController = 0x20000;
constexpr u32 kAI = kController + 0x270;
constexpr u32 kEndpoint = 0x38000;
constexpr u32 kModule = 0x38000;
constexpr u32 kStreamCircuit = 0x3C000;

/// The three blocks and the status push that an accessory manager works through; each block by its base and the
/// status register that posts its writes.
struct tAccessoryBlocks {
  u32 boardServices;
  u32 digitalInput;
  u32 digitalInputStatus;
  u32 digitalOutput;
  u32 statusPush;
  u32 statusPushChannel;
  u32 detectionOffset;  // the digital input's, as the status push names it
};

// The module's own blocks at 0x38400, 0x38500 and 0x38540, on the endpoint's status push, channel 0.
constexpr tAccessoryBlocks kOnModule = {
    kModule + 0x400, kModule + 0x500, 0x10, kModule + 0x540, kEndpoint + 0x2000, 0, 0x500};
// The controller's board services, digital input at 0x530 and output at 0x4AC, on its status push, channel 6.
constexpr tAccessoryBlocks kOnController = {
    kController, kController + 0x530, 0x4, kController + 0x4AC, kController + 0x2000, 6, 0x530};

struct tFamily {
  const char* model;
  bool clearsTriggerA4;
  bool postsModuleWindowAt8B4;
  bool hasStatusPushOfItsOwn;
  bool loadsChannelTable;  // and starts the sensor in its FPGA, before the accessory is armed
  tAccessoryBlocks accessory;
};

constexpr tFamily kFamilies[] = {
    {"8562", false, true, true, false, kOnModule},
    {"8564", false, false, true, false, kOnModule},
    {"8512", true, false, false, false, kOnController},
    {"8532", true, false, false, true, kOnController},
};

void PrintTo(const tFamily& family, std::ostream* out) { *out << family.model; }

using tConversation = std::vector<tAccessMatcher>;

void append(tConversation& to, std::initializer_list<tAccessMatcher> accesses) { to.insert(to.end(), accesses); }

tConversation expectedOpen(const tFamily& family) {
  tConversation c;
  // Trigger line 5 to the module, with register 0xA4 cleared where the family releases the pins; the engine's bit 11.
  append(c, {W8(kController + 0xD4, 0x27), W8(kController + 0xCE, 0x20)});
  if (family.clearsTriggerA4) append(c, {W16(kController + 0xA4, 0)});
  append(c, {R32(kController + 0xDC), W16(kAI + 0x1A, 0x80C), R32(kAI + 0x4)});
  // The endpoint.
  append(c, {W32(kEndpoint + 0x2208, 0x18), W32(kEndpoint + 0x2204, 1), R32(kEndpoint + 0x2200)});
  if (family.postsModuleWindowAt8B4) append(c, {R32(kModule + 0x8B4)});
  // The engine's dispatcher, timing and single point; the channel interface.
  append(c, {W16(kAI + 0x78, 2), R32(kAI + 0x4), W16(kAI + 0x78, 1), W32(kAI + 0x44, 1), W32(kAI + 0x70, 0xFFFFFFFF),
             W16(kAI + 0x78, 0x10), R32(kAI + 0x4), W16(kAI + 0x78, 4), R32(kStreamCircuit + 0x814)});
  append(c, {R32(kModule + 0x210), W32(kModule + 0x228, 1), W32(kModule + 0x22C, 1), W32(kModule + 0x228, 2),
             W32(kModule + 0x22C, 2), W32(kModule + 0x228, 8), W32(kModule + 0x22C, 8)});
  if (family.hasStatusPushOfItsOwn) {
    append(c, {W32(kEndpoint + 0x2004, 2), R32(kEndpoint + 0x2000), R32(kEndpoint + 0x2000), W32(kEndpoint + 0x200C, 1),
               W32(kEndpoint + 0x2008, 0x6000)});
  }

  // The accessory manager, on the blocks of its family.
  const tAccessoryBlocks& a = family.accessory;
  const u32 detection = a.detectionOffset;
  append(c, {W8(a.boardServices + 0x12, 0xB2), W8(a.boardServices + 0x14, 0), W8(a.boardServices + 0x16, 0x40),
             W32(a.digitalInput + 0x10, 0), W32(a.digitalInput + 0x14, 0), W32(a.digitalInput + 0x18, 1),
             W32(a.digitalInput + 0x18, 0x10001), W32(a.digitalInput + 0x14, 0x80000000)});
  if (family.loadsChannelTable) {
    // The sensor in the FPGA, then one entry of the (blank) table for each of the eight channels; their waits are
    // left out here.
    append(c, {W32(kModule + 0x180, 0x116000)});
    for (u32 channel = 0; channel < 8; ++channel) append(c, {W32(kModule + 0x140, 0x100000 | channel << 16)});
  }
  // Its status words pushed, its detection armed, and its control line pulsed.
  const u32 channel = a.statusPush + 0x400 + 0x20 * a.statusPushChannel;
  append(c,
         {W32(channel, 0xC0000000 | (detection + 0x14)), W32(channel + 4, 0x80000000 | (detection + 0x18)),
          W32(channel + 8, 0), W32(a.statusPush + 0x004, 1), W32(a.statusPush + 0x80 + 4 * a.statusPushChannel, 2),
          R32(a.statusPush + 0x80 + 4 * a.statusPushChannel), W32(a.statusPush + 0x80 + 4 * a.statusPushChannel, 1)});
  if (!family.hasStatusPushOfItsOwn) {
    // Over the controller's triggers, which a module's own blocks do not reach.
    append(c, {W16(kController + 0xA2, 0xD00A), W8(kController + 0xE8, 0x24), W8(kController + 0xF0, 0x18),
               W16(kController + 0xFC, 6), W16(kController + 0x100, 0), W16(kController + 0x102, 0x9F4),
               R32(kController + 0xDC)});
  }
  append(c,
         {W32(a.digitalInput + 0x20, 0xC0000000), W32(a.digitalInput + 0x28, 2), W32(a.digitalInput + 0x28, 0xA),
          W32(a.digitalInput + 0x24, 0xA3), R32(a.digitalInput + a.digitalInputStatus), W32(a.digitalInput + 0x14, 0),
          R8(a.boardServices + 0x0C), R32(a.digitalInput + 0x10), W32(a.digitalInput + 0x14, 0x80000000)});
  append(c, {W32(a.digitalOutput + 4, 0), R32(a.digitalOutput), W32(a.digitalOutput + 4, 0x40000000),
             R32(a.digitalOutput), W32(a.digitalOutput + 4, 0), R32(a.digitalOutput)});
  return c;
}

struct ScanningFamilyOpen : tDeviceFixture, testing::WithParamInterface<tFamily> {
  ScanningFamilyOpen() : tDeviceFixture(GetParam().model) {}
};

TEST_P(ScanningFamilyOpen, BuildsItsResourcesInTheOrderOfItsFamily) {
  board.clearRecord();
  ASSERT_EQ(open(), kSuccess);
  const model::tAccesses all = board.accesses();
  const auto first = std::ranges::find(all, model::tAccess{model::tDirection::kWrite, 8, 0x200D4, 0x27});
  const auto last = std::find_if(first, all.end(), [](const model::tAccess& access) {
    return access.direction == model::tDirection::kRead && access.offset == kModule + 0x04;
  });
  model::tAccesses conversation;
  // The waits for the sensor and for each entry of the table.
  std::copy_if(first, last, std::back_inserter(conversation), [](const model::tAccess& access) {
    return access.direction == model::tDirection::kWrite ||
           (access.offset != kModule + 0x180 && access.offset != kModule + 0x140);
  });
  EXPECT_THAT(conversation, ElementsAreArray(expectedOpen(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(, ScanningFamilyOpen, testing::ValuesIn(kFamilies),
                         [](const auto& info) { return std::string(info.param.model); });

}  // namespace
}  // namespace nQelVarnel100
