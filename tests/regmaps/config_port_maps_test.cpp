// Spot values of the maps of the bridge chip's configuration ports.

#include "regmaps/controller/zorbel_config_port.h"
#include "regmaps/controller/zorbel_config_port_spi.h"
#include "tests/support/recording_bus.h"

namespace nQelPellam100 {
namespace {

using testing::ElementsAre;

// GoogleTest builds this fixture anew for each test, so planted answers and recorded accesses do
// not carry over from one test to the next.
class ConfigPortMaps : public testing::Test {
 protected:
  tRecordingBus bus;
  tStatus2 status;
};

TEST_F(ConfigPortMaps, BlockStartsFromWhatTheChipHolds) {
  // The answer has to be planted before the block is built, because the constructor reads 0x114
  // and later field writes start from that value.
  bus.answers[0x114] = 0x1004;
  tZorbelConfigPort block(bus, status);
  EXPECT_THAT(bus.take(), ElementsAre(R32(0x44), R32(0x50), R32(0x58), R32(0x100), R32(0x104), R32(0x110), R32(0x114),
                                      R32(0x138), R64(0x150), R64(0x158)));

  // The value 3 lands in bits 9:8 and the bits that were read stay: 0x1004 | 0x0300 = 0x1304.
  block.portMode.writeField(3, 3, status);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x114, 0x1304)));
}

TEST_F(ConfigPortMaps, CapabilitiesSpanSixtyFourBits) {
  tZorbelConfigPort block(bus, status);
  // 0x108 is not among the constructor's reads, so an answer planted this late still reaches
  // readField.
  bus.answers[0x108] = u64{1} << 59 | u64{1} << 25;
  EXPECT_EQ(block.portCapabilities.readField(46, status), 1u);  // I2C on port 7
  EXPECT_EQ(block.portCapabilities.readField(20, status), 1u);  // FPGA on port 3
  EXPECT_EQ(block.portCapabilities.readField(3, status), 0u);   // SPI on port 0

  // No field has selector 0. This comes last because it leaves the shared status failed.
  block.portCapabilities.getField(0, status);
  EXPECT_EQ(status.getCode(), kBadSelector);
}

TEST_F(ConfigPortMaps, ImageDataPortTakesThreeWidths) {
  tZorbelConfigPort block(bus, status);
  bus.take();
  block.fpgaData64.writeDirect(0x0102030405060708, status);
  block.fpgaData32.writeDirect(0x0A0B0C0D, status);
  block.fpgaData8.writeDirect(0xEE, status);
  EXPECT_THAT(bus.take(), ElementsAre(W64(0x60, 0x0102030405060708), W32(0x60, 0x0A0B0C0D), W8(0x60, 0xEE)));
}

TEST_F(ConfigPortMaps, SPICommandKeepsTheBitsBesideIt) {
  // Only bits 23:16 may change, so 0xAA00BB06 has to go out as 0xAA05BB06.
  bus.answers[0xC] = 0xAA00BB06;
  tZorbelConfigPortSPI port(bus, status);
  port.reg00C.writeReadCommand(0x05, status);
  EXPECT_THAT(bus.take(), ElementsAre(R32(0x0), R32(0x4), R32(0x8), R32(0xC), W32(0xC, 0xAA05BB06)));
}

// The storage code reaches the port by the map's own accessors, which name a register by its index.
TEST_F(ConfigPortMaps, SPIAccessorsNamedByIndexCutTheirValue) {
  bus.answers[0x4] = 0x80000000;
  tZorbelConfigPortSPI port(bus, status);
  // These two flushes and the take() empty the log, so the list below starts with the first
  // deliberate change.
  port.flushReg0(status);
  port.flushReg1(status);
  bus.take();

  port.setReg1Bits30To24(0x80, status);  // cut to seven bits: 0, the field as it was
  port.flushReg1(status);
  EXPECT_EQ(port.reg004.getRegister(), 0x80000000u);
  // Both setters leave in one write: 24 << 16 is 0x00180000, and bit 31 is cleared.
  port.setReg1Bits21To16(24, status);
  port.setReg1Bit31(0, status);
  port.flushReg1(status);
  port.writeReg2Bits21To16(16, status);
  // The same value again is not sent; the third call sends it because of its force flag.
  port.writeReg2Bits21To16(16, status);
  port.writeReg2Bits21To16(16, status, true);
  port.writeReg3Bits23To16(0x05, status);
  port.writeReg3Bits7To0(0x106, status);
  port.setReg0Bits29To24(20, status);
  port.setReg0Bit14(1, status);
  port.flushReg0(status);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x4, 0x00180000), W32(0x8, 0x00100000), W32(0x8, 0x00100000),
                                      W32(0xC, 0x00050000), W32(0xC, 0x00050006), W32(0x0, 0x14004000)));
  EXPECT_TRUE(status.isNotFatal());
}

}  // namespace
}  // namespace nQelPellam100
