/*
 * Checks how the helper claims the bridge's configuration ports and what it does with them: SPI
 * commands through a mapped window, I2C transactions and the loading of an FPGA image. The fixture
 * attaches a fake I2C chip and a fake SPI chip to the board model and builds the helper with an
 * empty access record. A port has to be claimed before it is used, and port 0 before a window is
 * opened, so the tests go through those claims first. Results are judged by the recorded accesses,
 * by what the fakes received and by the code in the status.
 */
#include "bus/ports/config_port_helper.h"

#include <numeric>

#include "model/bridge/fpga_configuration.h"
#include "model/bridge/i2c_engine.h"
#include "model/bridge/spi_window.h"
#include "regmaps/controller/zorbel_config_port_spi.h"
#include "tests/bus/bridge_fixture.h"

namespace nQelPellam100 {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr u8 kSensorPort = 2;
constexpr u8 kSensor = 0x90;

struct tI2CChip final : model::iI2CTarget {
  void writeRegister(u8 pointer, u8 value) override { registers.at(pointer) = value; }
  // The index moves on from the pointer, so a two-byte read at 0 yields 0x19 and then 0x80. A
  // register past the fourth throws from at().
  u8 readRegister(u8 pointer, u32 index) override { return registers.at(pointer + index); }

  std::array<u8, 4> registers = {0x19, 0x80};
};

struct tSPIChip final : model::iSPITarget {
  void write(const model::tSPICommand& command) override { commands.push_back(command); }
  // Reads are recorded like writes, and the fixed answer lets a test recognise a byte that came
  // from this chip.
  u8 read(const model::tSPICommand& command) override {
    commands.push_back(command);
    return 0xA5;
  }

  std::vector<model::tSPICommand> commands;
};

class ConfigPorts : public tBridgeFixture {
 protected:
  ConfigPorts() {
    board.get<model::tI2CEngine>().attach(kSensorPort, kSensor, sensor);
    board.get<model::tSPIWindow>().attach(flash);
    rebuild();
  }

  void rebuild(u32 controllerOffset = 0x20000) {
    // The old helper is destroyed before the record is cleared, so neither its teardown writes nor
    // the writes of the new constructor show up in a test's expectations.
    ports.reset();
    ports.emplace(bridge, controllerOffset, status);
    board.clearRecord();
  }

  model::tConfigPorts& chip = board.get<model::tConfigPorts>();
  model::tFPGAConfigurationEngine& fpga = board.get<model::tFPGAConfigurationEngine>();
  tI2CChip sensor;
  tSPIChip flash;
  std::optional<tConfigPortHelper> ports;
};

TEST_F(ConfigPorts, AClaimSetsModeAndSelectionAndPostsThem) {
  EXPECT_NE(ports->openPort0(status), nullptr);
  EXPECT_NE(ports->openI2CPort(2, status), nullptr);
  EXPECT_NE(ports->openFPGAPort(status), nullptr);
  EXPECT_EQ(takeCode(), kSuccess);
  // Each claim adds its bits to what 0x514 already holds: 0x0004, then 0x0304, then 0x1304. The
  // read of 0x410 at the end pushes the posted writes out to the device.
  EXPECT_THAT(board.accesses(), ElementsAre(R64(0x508), W32(0x514, 0x0004), R32(0x410),                       //
                                            R64(0x508), W32(0x514, 0x0304), W32(0x510, 0x20000), R32(0x410),  //
                                            R64(0x508), W32(0x514, 0x1304), W32(0x510, 0x20300), R32(0x410)));

  board.clearRecord();
  // A release leaves the mode and selection as they are, so claiming the same port again finds
  // them in place and writes nothing.
  ports->releasePort(2, status);
  EXPECT_NE(ports->openI2CPort(2, status), nullptr);
  EXPECT_THAT(board.writes(), IsEmpty());
}

TEST_F(ConfigPorts, RefusesWhatTheStateOfThePortsDoesNotAllow) {
  const auto expectRefused = [&](const char* what, auto operation) {
    // Taking the code here shows that the setup before it succeeded and hands the operation a
    // clean status. A failed ASSERT leaves only this lambda, not the whole test.
    ASSERT_EQ(takeCode(), kSuccess) << what;
    board.clearRecord();
    operation();
    EXPECT_EQ(takeCode(), kBadState) << what;
    EXPECT_THAT(board.writes(), IsEmpty()) << what;
  };
  expectRefused("no capability", [&] { ports->openI2CPort(0, status); });
  expectRefused("no such port", [&] { ports->openI2CPort(4, status); });
  expectRefused("release of a free port", [&] { ports->releasePort(1, status); });
  expectRefused("window without a claim", [&] { ports->openWindow(256, status); });
  expectRefused("begin without a claim", [&] { ports->beginFPGAConfiguration(1, status); });
  expectRefused("word without a claim", [&] { ports->writeFPGAWord(1, status); });
  expectRefused("image without a claim", [&] { ports->writeFPGAImage({}, status); });

  ports->openPort0(status);
  ports->openI2CPort(2, status);
  expectRefused("second claim", [&] { ports->openPort0(status); });
  expectRefused("second I2C port", [&] { ports->openI2CPort(1, status); });
  expectRefused("write on another port", [&] { ports->i2cWrite(0, kSensor, 0, 0, status); });
  expectRefused("read on another port", [&] { ports->i2cRead(1, kSensor, 0, status); });
  expectRefused("page without a window", [&] { ports->setWindowPage(0, status); });
  expectRefused("close without a window", [&] { ports->closeWindow(status); });

  ports->openWindow(256, status);
  expectRefused("second window", [&] { ports->openWindow(256, status); });
  expectRefused("unaligned page", [&] { ports->setWindowPage(0x1080, status); });
  expectRefused("release under a window", [&] { ports->releasePort(0, status); });
  // Bit 7 of the window control is the enable bit, set in values such as 0x5088. Holding it low
  // makes the open window look disabled.
  board.stickLow(0xC0, 0x80);
  expectRefused("page of a disabled window", [&] { ports->setWindowPage(0x1000, status); });
  expectRefused("close of a disabled window", [&] { ports->closeWindow(status); });
  // The control now reads as enabled but places the window at 0x4000, while the windows opened in
  // these tests begin at 0x5000.
  board.stick(0xC0, 0xFFFFFFFF, 0x4088);
  expectRefused("close of a window outside the space", [&] { ports->closeWindow(status); });

  // Only one I2C port can be held at a time, so port 1 becomes available once port 2 is released.
  ports->releasePort(2, status);
  EXPECT_NE(ports->openI2CPort(1, status), nullptr);

  ports->openFPGAPort(status);
  ports->releasePort(3, status);
  expectRefused("begin after the release", [&] { ports->beginFPGAConfiguration(1, status); });
  expectRefused("word after the release", [&] { ports->writeFPGAWord(1, status); });

  chip.portCount = 3;
  // The helper is built anew for three ports, which leaves out port 3, the FPGA port used above.
  rebuild();
  expectRefused("no FPGA port", [&] { ports->openFPGAPort(status); });
}

TEST_F(ConfigPorts, UsesAtMostEightPorts) {
  chip.portCount = 255;
  chip.capabilities = ~u64{0};
  // A direct emplace keeps the record that rebuild() would clear, so the writes of the
  // construction can be counted: eight words fill 0x0E0 to 0x0FF, and nothing lands where a ninth
  // would go.
  ports.emplace(bridge, 0x20000, status);
  EXPECT_THAT(board.writes({.base = 0x0E0, .size = 0x20}), testing::SizeIs(8));
  EXPECT_THAT(board.writes({.base = 0x100, .size = 0x400}), IsEmpty());
  EXPECT_EQ(ports->openI2CPort(8, status), nullptr);
  EXPECT_EQ(takeCode(), kBadState);
  EXPECT_NE(ports->openI2CPort(7, status), nullptr);
}

TEST_F(ConfigPorts, WindowsAreRoundedUpAndNeverReachTheLastBlock) {
  // The low bits of the control are the power of two of the size and the upper ones its place: 257
  // bytes round up to 512, or 2^9, giving 0x5089. From 0x5000, 4096 bytes end at 0x6000. That is
  // refused when the controller lies at 0x6000 and accepted at 0x6100, where one block of 0x100
  // stays free. 65537 bytes round up to 0x20000 and would end at 0x25000, past 0x20000.
  const struct {
    u32 controllerOffset, size, control;
  } cases[] = {
      {0x20000, 0, 0x5088},     {0x20000, 256, 0x5088}, {0x20000, 257, 0x5089},
      {0x20000, 65536, 0x5090}, {0x20000, 65537, 0},    {0x20000, 0xFFFFFFFF, 0},
      {0x6000, 4096, 0},        {0x6100, 4096, 0x508C}, {0x1000, 256, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " bytes below " << c.controllerOffset);
    rebuild(c.controllerOffset);
    ports->openPort0(status);
    // The second round gets the same control value only if the close gave the blocks back.
    for (int round = 0; round < 2; ++round) {
      board.clearRecord();
      EXPECT_EQ(ports->openWindow(c.size, status) != nullptr, c.control != 0);
      ports->closeWindow(status);
      EXPECT_EQ(takeCode(), c.control != 0 ? kSuccess : kBadState);
      if (c.control != 0) {
        EXPECT_THAT(board.writes(), ElementsAre(W32(0xC0, c.control), W32(0xE0, 0)));
      }
    }
  }
}

TEST_F(ConfigPorts, AWindowThatFailsToOpenSaysSoAndKeepsNoBlocks) {
  // There is room for exactly one window of 4096 bytes here, so blocks kept by either failed
  // attempt would make the last open fail.
  rebuild(0x6100);
  ports->openPort0(status);

  board.get<model::tSPIWindow>().neverEnables = true;
  EXPECT_EQ(ports->openWindow(4096, status), nullptr);
  EXPECT_EQ(takeCode(), kBadState);
  board.get<model::tSPIWindow>().neverEnables = false;

  hosted::failAllocation(1);
  EXPECT_EQ(ports->openWindow(4096, status), nullptr);
  EXPECT_EQ(takeCode(), kMemoryFull);

  EXPECT_NE(ports->openWindow(4096, status), nullptr);
}

TEST_F(ConfigPorts, WindowAccessesRunSPICommandsAndTeardownRestoresThePort) {
  // Teardown can write port registers back, so the old helper goes before the values are planted.
  // The new one then finds 1 to 4 and has to restore them at the end.
  ports.reset();
  chip.portRegisters[0] = {1, 2, 3, 4};
  rebuild();
  tZorbelConfigPortSPI* spi = ports->openPort0(status);
  tMappedRegisterBus* window = ports->openWindow(4096, status);
  ASSERT_EQ(takeCode(), kSuccess);
  // These give reads 24 address bits (0x18) and writes 16 (0x10), with the commands 0x03 for
  // reading and 0x02 for writing.
  spi->reg004.writeRegister(0x08180008, status);
  spi->reg008.writeRegister(0x08100008, status);
  spi->reg00C.writeRegister(0x00030002, status);

  // The page is added to the offset in the window: 0x123000 and 0x456 make 0x123456. The write
  // goes to 0x123FFF, of which its 16 address bits keep 0x3FFF.
  ports->setWindowPage(0x123000, status);
  EXPECT_EQ(window->read8(0x456, status), 0xA5);
  window->write8(0xFFF, 0x5A, status);
  EXPECT_THAT(flash.commands, ElementsAre(model::tSPICommand{0x03, 0x123456, 24, std::nullopt},
                                          model::tSPICommand{0x02, 0x3FFF, 16, 0x5A}));

  board.clearRecord();
  ports.reset();
  // The window is closed first, and only then do the four port registers get their old values.
  EXPECT_THAT(board.writes(), ElementsAre(W32(0xE0, 0), W32(0x580, 1), W32(0x584, 2), W32(0x588, 3), W32(0x58C, 4)));
}

TEST_F(ConfigPorts, I2CTransactionsReachTheDevice) {
  ports->openI2CPort(kSensorPort, status);
  ports->i2cWrite(kSensorPort, kSensor, 3, 0x60, status);
  EXPECT_EQ(ports->i2cRead(kSensorPort, kSensor, 3, status), 0x60);
  EXPECT_EQ(ports->i2cRead16(kSensorPort, kSensor, 0, status), 0x1980);
  EXPECT_EQ(takeCode(), kSuccess);
  // 0xC90 addresses the chip for writing and 0xC91, with the low bit set, for reading. The 16-bit
  // read asks for its first byte with 0x200 and for its last with 0x100.
  EXPECT_THAT(board.writesTo(0x530), ElementsAre(0xC90, 0x803, 0x960,         //
                                                 0xC90, 0x803, 0xC91, 0x100,  //
                                                 0xC90, 0x800, 0xC91, 0x200, 0x100));
}

TEST_F(ConfigPorts, AnI2CTransactionEndsAtItsFirstFailure) {
  ports->openI2CPort(kSensorPort, status);
  sensor.neverAcknowledges = true;
  EXPECT_EQ(ports->i2cRead16(kSensorPort, kSensor, 0, status), 0);
  EXPECT_EQ(takeCode(), kHardwareTimeout);
  sensor.neverAcknowledges = false;

  board.get<model::tI2CEngine>().stuckBusy = true;
  expectToTake(1s, [&] { ports->i2cWrite(kSensorPort, kSensor, 1, 0, status); });
  EXPECT_EQ(takeCode(), kHardwareTimeout);
  // Each transaction got no further than its address word, so the pointer and the data were never
  // sent.
  EXPECT_THAT(board.writesTo(0x530), ElementsAre(0xC90, 0xC90));
}

TEST_F(ConfigPorts, AnFPGAImageArrivesWholeAndInOrder) {
  // The values run from 1 to 255 without repeating, so a lost or swapped byte shows. The first
  // four go out as the word 0x04030201, lowest byte first.
  std::vector<u8> stream(4 + 251);
  std::iota(stream.begin(), stream.end(), 1);
  ports->openFPGAPort(status);
  board.clearRecord();
  ports->beginFPGAConfiguration(stream.size(), status);
  EXPECT_THAT(board.writes(), ElementsAre(W32(0x444, 1), W32(0x458, 255), W32(0x440, 1)));

  ports->writeFPGAWord(0x04030201, status);
  board.clearRecord();
  ports->writeFPGAImage(std::span(stream).subspan(4), status);
  const model::tAccesses accesses = board.accesses();
  // The 251 bytes make 31 writes of eight bytes and three single ones. The two extra accesses are
  // status reads, one after the first write and one after the last full one, at indexes 1 and 32.
  ASSERT_EQ(accesses.size(), 31u + 3 + 2);
  EXPECT_THAT(accesses[1], R32(0x448));
  EXPECT_THAT(accesses[32], R32(0x448));
  EXPECT_THAT(accesses[33], W8(0x460));

  EXPECT_EQ(ports->readFPGAStatus(status), tConfigPortHelper::kFPGADone);
  EXPECT_EQ(fpga.received(), stream);
  EXPECT_EQ(takeCode(), kSuccess);

  // The status is the chip's, whoever holds the port.
  ports->releasePort(3, status);
  EXPECT_EQ(ports->readFPGAStatus(status), tConfigPortHelper::kFPGADone);
  EXPECT_EQ(takeCode(), kSuccess);
}

TEST_F(ConfigPorts, EachFailureOfTheFPGAEngineHasItsCode) {
  ports->openFPGAPort(status);
  fpga.neverReady = true;
  expectToTake(5s, [&] { ports->beginFPGAConfiguration(1000, status); });
  EXPECT_EQ(takeCode(), kTransferTimeout);

  fpga.neverReady = false;
  fpga.failsAfterBytes = 100;
  ports->beginFPGAConfiguration(1000, status);
  ports->writeFPGAImage(std::vector<u8>(1000), status);
  EXPECT_EQ(takeCode(), kFirmwareFault);
  // The engine fails after 100 bytes, but the status is read after the first write and then not
  // before the 31st, so 248 bytes arrive before the failure is noticed.
  EXPECT_EQ(fpga.received().size(), 31u * 8);
}

using ConfigPortsThreaded = ConfigPorts;

TEST_F(ConfigPortsThreaded, TransactionsDoNotInterleave) {
  ports->openI2CPort(kSensorPort, status);
  const auto useRegister = [&](u8 number) {
    // Each thread has its own status and its own chip register, so a wrong value can only come
    // from transactions that got mixed. The products stay within a byte, at most 3 * 19 = 57.
    tStatus2 own;
    for (u8 value = 0; value < 20; ++value) {
      ports->i2cWrite(kSensorPort, kSensor, number, number * value, own);
      EXPECT_EQ(ports->i2cRead(kSensorPort, kSensor, number, own), number * value);
    }
    EXPECT_EQ(own.getCode(), kSuccess);
  };
  hosted::tThread other([&] { useRegister(2); });
  useRegister(3);
}

}  // namespace
}  // namespace nQelPellam100
