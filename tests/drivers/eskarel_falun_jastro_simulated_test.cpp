#include "drivers/resampling/eskarel_driver.h"
#include "drivers/resampling/falun_driver.h"
#include "drivers/resampling/jastro_driver.h"
#include "tests/support/device_fixture.h"

// What an open leaves in the registers of a simulated Eskarel, Falun or Jastro module. They are ordinary memory, so a
// word that the driver stores stays there, and a word that it never writes stays 0.
namespace host {
namespace {

/// Reaches the registers of a driver that is not the framework's.
struct tRegisterAccess : tPXIe_VXDriver {
  static constexpr auto kChipset = &tRegisterAccess::chipset_;
};

struct tWord {
  u32 offset;  // in the BAR
  u32 value;
};

class tSimulatedModule : public tDeviceFixture {
 public:
  explicit tSimulatedModule(const char* model) : tDeviceFixture(model, true) {}
  void TestBody() override {}

  /// Opens a driver of its own on the module and reads the words back.
  template <class tDriver>
  void expectAfterOpen(const std::vector<tWord>& words) {
    tDriver driver;
    tStatus2 status;
    driver.attach(module.guid, module.node().handle(), status);
    tBytes value = packed(u32{1});
    tDelegatingControlParameterBlock in(value.data(), static_cast<u32>(value.size()));
    driver.control(nDriverControl::kOpenWithValue, &in, nullptr, status);
    ASSERT_EQ(status.getCode(), 0);
    const u8* const registers = (driver.*tRegisterAccess::kChipset).bus().getMappedBase();
    for (const tWord& word : words) {
      EXPECT_EQ(*reinterpret_cast<const volatile u32*>(registers + word.offset), word.value)
          << std::hex << "at 0x" << word.offset;
    }
    driver.control(nDriverControl::kClose, nullptr, nullptr, status);
    EXPECT_EQ(status.getCode(), 0);
  }
};

// The simulation word at 0x814 of each stream circuit, where a task looks for the size of its FIFO; the PLL's setting
// (at 8 in the clocking block) untouched, since a simulated PLL never locks.
TEST(SimulatedFamilyOpen, PresetsTheStreamCircuitsAndLeavesThePLLAlone) {
  tSimulatedModule("8529").expectAfterOpen<tEskarelDriver>({{0x3C814, 0xFFC}, {0x38108, 0}});
  // Four bytes times 0x3FF for each output.
  tSimulatedModule("8671").expectAfterOpen<tFalunDriver>({{0x24814, 0xFFC}, {0x26814, 0xFFC}, {0x20128, 0}});
  tSimulatedModule("8673").expectAfterOpen<tJastroDriver>({{0x24814, 0xFFC}, {0x26814, 0xFFC}, {0x20128, 0}});
}

// Falun loads no calibration into a simulated module (its front end's load register at 0x70 stays 0), but enables
// every channel error all the same.
TEST(SimulatedFamilyOpen, FalunEnablesItsChannelErrorsWithoutACalibration) {
  tSimulatedModule("8671").expectAfterOpen<tFalunDriver>(
      {{0x20070, 0}, {0x20020, 0xFFFFFFFF}, {0x20024, 0xFFFFFFFF}, {0x20028, 0xFFFFFFFF}});
}

}  // namespace
}  // namespace host
