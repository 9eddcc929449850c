#include <qel/krx9/resource_names.h>

#include <map>

#include "platform/hosted/krx9/recorders.h"
#include "tests/system/model_fixture.h"

// What a simulated device presets in its own memory, what it leaves out, and that it still publishes what a real one
// does. A simulated device has an empty board: its registers are plain memory that only the driver writes.
namespace host {
namespace {

using namespace nDriverControl;
using namespace nQelKRX9R100::nResourceNames;
using testing::IsEmpty;

/// The stream circuits whose register 0x814 a simulated device presets: each window by its offset from the start of
/// the register space, and the word written there.
using tPresets = std::vector<std::pair<u32, u32>>;

tPresets each(std::initializer_list<u32> windows, u32 word) {
  tPresets presets;
  for (const u32 window : windows) presets.emplace_back(window, word);
  return presets;
}

// The Ilvar's are the timing controller's seven, which the bus seeds; the Quarro has none.
const std::map<std::string, tPresets> kPresets = {
    {"Brisa", each({0x3C000}, 0xFFC)},
    {"Corvo", each({0x3C000}, 0xFFC)},
    {"Dunmar", each({0x3C000}, 0xFFC)},
    {"Pradis", each({0x3C000}, 0xFFC)},
    {"Gorsk", each({0x3C000}, 0xFFC)},
    {"PXIe_8535", each({0x44000}, 0xFFC)},
    {"Ilvar",
     {{0x24000, 8190},
      {0x26000, 1020},
      {0x28000, 1020},
      {0x2A000, 1020},
      {0x2C000, 1020},
      {0x2E000, 1023},
      {0x30000, 16382}}},
    {"Eskarel", each({0x3C000}, 0xFFC)},
    {"Falun", each({0x24000, 0x26000}, 4 * 0x3FF)},
    {"Jastro", each({0x24000, 0x26000}, 0xFFC)},
    {"Kelvor", each({0x24000, 0x26000, 0x28000, 0x2A000}, 0xFFC)},
    {"Lumbra", each({0x24000, 0x26000, 0x28000, 0x2A000, 0x2C000}, 0xFFC)},
    {"Morvik", each({0x24000, 0x26000}, 0xFFC)},
    {"Orlan", each({0x24000, 0x26000, 0x28000}, 0xFFC)},
    // Three inputs, then two outputs whose word is 4 samples of 1023.
    {"PXIe_8676", each({0x24000, 0x26000, 0x2C000, 0x28000, 0x2A000}, 4092)},
    {"PXIe_NextGenVibrex", each({0x24000, 0x26000, 0x2C000}, 4092)},
};

const tPresets& presetsOf(const tDeviceCaps& caps) {
  static const tPresets kNone;
  const auto found = kPresets.find(familyNameOf(caps));
  return found == kPresets.end() ? kNone : found->second;
}

/// The names and numbers that an open added to the global pool, in order.
std::vector<std::string> publishedBy(tPluggedModule& module, tStatus2& status) {
  module.attach(status);
  hosted::forgetPoolChanges();
  module.open(status);
  std::vector<std::string> names;
  for (const hosted::tPoolChange& change : hosted::poolChanges()) {
    if (change.added) names.push_back(change.resource);
  }
  return names;
}

template <class T>
T* find(tPluggedModule& module, std::string_view name, i32 number = 0) {
  tStatus2 status;
  auto identifier = module.identifier(name, number);
  auto* const pool = nQelRokkel100::tResourcePool::instance(status);
  auto* const leaf = pool->reserveResource(identifier, nullptr, status);
  pool->releaseResource(identifier, nullptr, status);
  return nQelLisk100::objectCast<T>(leaf);
}

using SimulatedDevice = tModelFixture;

TEST_P(SimulatedDevice, PresetsItsStreamCircuitsAndPublishesWhatARealOneDoes) {
  const tDeviceCaps& caps = *GetParam();
  tStatus2 status;
  std::vector<std::string> real;
  bool connected = false;
  const size_t threads = hosted::liveResourceCount("thread");
  size_t realThreads = 0;
  {
    tPluggedModule module(caps);
    real = publishedBy(module, status);
    ASSERT_EQ(describe(status), "0");
    for (const auto& [window, word] : presetsOf(caps)) {
      EXPECT_THAT(module.board.writesTo(window + 0x814), IsEmpty()) << "a real device has its own: " << hex(window, 5);
    }
    connected = module.node().isInterruptConnected();
    realThreads = hosted::liveResourceCount("thread");
    module.close(status);
  }

  tPluggedModule module(caps, true);
  const auto started = hosted::now();
  EXPECT_EQ(publishedBy(module, status), real);
  ASSERT_EQ(describe(status), "0");
  // A readiness poll would have waited its 20 s for a bit that plain memory never sets.
  EXPECT_LT(hosted::now() - started, std::chrono::seconds(20));
  EXPECT_EQ(module.node().isInterruptConnected(), connected);
  // Nor does it join the accessories' checking thread, which a real one with accessories starts.
  EXPECT_EQ(hosted::liveResourceCount("thread"), threads) << "a real one has " << realThreads - threads;
  EXPECT_EQ(module.control(kIsSimulated, status, {}, std::vector<u8>(4)), packed(1u));

  // Its memory starts where the DMA window's, 0x4000 into the register space, says.
  if (auto* dma = find<nQelKRX9R100::iMappedIOResource>(module, kDMAMappedIO)) {
    const u8* const space = reinterpret_cast<const u8*>(hosted::recordOf(*dma).address) - 0x4000;
    const auto word = [&](u32 offset) { return *reinterpret_cast<const u32*>(space + offset); };
    // What the bridge says of itself; the geometry tells 8 DMA channels from 16.
    EXPECT_EQ(word(0x000), 0xC0107AD0u);
    EXPECT_EQ(word(0x004), 0x08022918u);
    EXPECT_THAT(word(0x00C), testing::AnyOf(0x50389030u, 0x50489030u));
    EXPECT_EQ(word(0x010), 0x02090004u);
    EXPECT_EQ(word(0x01C), 0x2000u);
    for (const auto& [window, preset] : presetsOf(caps)) EXPECT_EQ(word(window + 0x814), preset) << hex(window, 5);
  } else {
    EXPECT_EQ(familyNameOf(caps), "Quarro");
  }
  for (i32 n = 0; auto* counter = find<nQelKRX9R100::iCounterResource>(module, kCounterResource, n); ++n) {
    EXPECT_EQ(hosted::recordOf(*counter).transferSize, 32768u) << "counter " << n;
  }

  // Each reset builds it again, and a reboot of plain memory has nothing to do. The Ilvar, the Quarro and the 8535
  // refuse a reboot.
  std::vector<u32> ways = {kSoftReset};
  if (caps.fpga.check && !module.family.refusesReboot) ways.push_back(kResetWithReboot);
  for (const u32 way : ways) {
    hosted::forgetPoolChanges();
    // The Dunmar's reboot minimum does not apply: the version of plain memory reads 0.
    module.control(way, status);
    std::vector<std::string> again;
    for (const hosted::tPoolChange& change : hosted::poolChanges()) {
      if (change.added) again.push_back(change.resource);
    }
    EXPECT_EQ(again, real) << "code " << way;
    ASSERT_EQ(describe(status), "0") << "code " << way;
  }

  // The self-test passes without touching anything, also where a real module refuses it.
  EXPECT_EQ(module.selfTest(status), true);
  module.close(status);
  EXPECT_EQ(describe(status), "0");
}

INSTANTIATE_TEST_SUITE_P(, SimulatedDevice, testing::ValuesIn(supportedModels()), nameOf);

}  // namespace
}  // namespace host
