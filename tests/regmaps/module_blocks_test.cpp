/*
 * Pins the behaviour of single register blocks: the identifiers their tables translate, the writes
 * they send and the values they keep afterwards. Apart from the table checks, a test builds a map
 * at a base address on a recording bus or link, calls its accessors, and compares the traffic in
 * order. The expected addresses are therefore base plus register offset, such as 0x880 + 0xC =
 * 0x88C. Bits that clear themselves matter throughout, since they decide whether an equal second
 * write is sent or skipped.
 */
#include <gmock/gmock.h>

#include <utility>
#include <vector>

#include "regmaps/modules/common/flash_control.h"
#include "regmaps/modules/common/fpga_health_monitor.h"
#include "regmaps/modules/common/teds.h"
#include "regmaps/modules/ilvar/cpld.h"
#include "regmaps/modules/puretone/pid_coefficients.h"
#include "regmaps/modules/puretone/task_manager.h"
#include "regmaps/modules/pxie8676/analog_interface.h"
#include "regmaps/modules/pxie8676/raw_data_fifo_adapter.h"
#include "regmaps/modules/resampling/channel_errors.h"
#include "regmaps/modules/resampling/clocking_control.h"
#include "regmaps/modules/resampling/dsp_synchronizer.h"
#include "regmaps/modules/resampling/fifo_adapters.h"
#include "regmaps/modules/resampling/pass_fets.h"
#include "regmaps/modules/resampling/task_manager.h"
#include "tests/support/platform_fixture.h"
#include "tests/support/recording_bus.h"

namespace nQelPellam100 {
namespace {

using testing::ElementsAre;
using testing::Pair;

class ModuleBlocks : public tPlatformFixture {
 protected:
  tStatus2 status;
};

// User-mode tools rely on these numbers.
TEST_F(ModuleBlocks, PublishedIdentifiersKeepTheirMeaning) {
  // Rows with kInvalidFieldId pin identifiers that must stay untranslatable, even beside a valid
  // neighbour: in the teds table 0x60000088 translates and 0x80000088 does not.
  const struct {
    const tMapTable& table;
    u32 accessId;
    u32 fieldId;
  } cases[] = {
      {tChanErrorRegsRegMap::kTable, 0x40000018, 0x0800000F},
      {tChanErrorRegsRegMap::kTable, 0x00000024, kInvalidFieldId},
      {tFifoAdaptersRegMap::kTable, 0x3E000008, 0x04000002},
      {tResampTEsDspSynchronizerRegMap::kTable, 0x00000214, 0x08000047},
      {tResampTEsTaskManagerRegMap::kTable, 0x3A000030, 0xB800000C},
      {tResampTEsTaskManagerRegMap::kTable, 0x80000008, kInvalidFieldId},
      {tPXIe8676AnalogInterfaceRegMap::kTable, 0x00000038, 0x0800000E},
      {tPXIe8676AnalogInterfaceRegMap::kTable, 0x72000038, 0x3000001A},
      {tPXIe8676RawDataFifoAdapterRegMap::kTable, 0x46000010, 0x60000005},
      {tPuretoneGeneratorPidCoefficientsRegMap::kTable, 0x000000C4, 0x08000051},
      {tPuretoneTaskManagerRegMap::kTable, 0x2600002C, 0x78000005},
      {tFlashControlRegMap::kTable, 0x00000000, 0x08000000},
      {tFpgaHealthMonitorRegMap::kTable, 0x26000000, 0x28000000},
      {tFpgaHealthMonitorRegMap::kTable, 0x04000000, kInvalidFieldId},
      {tTedsRegMap::kTable, 0x8000007C, 0x0000001F},
      {tTedsRegMap::kTable, 0x24000084, 0x18000021},
      {tTedsRegMap::kTable, 0x60000088, 0x10000022},
      {tTedsRegMap::kTable, 0x80000088, kInvalidFieldId},
  };
  for (const auto& [table, accessId, fieldId] : cases) {
    // A fresh status per row keeps the outcome of one lookup from affecting the next.
    tStatus2 step;
    EXPECT_EQ(table.translateFieldId(accessId, step), fieldId) << table.name << ' ' << std::hex << accessId;
  }

  // The result is ignored on purpose; what counts is that the failed lookup records the map's own
  // name in status.
  tFifoAdaptersRegMap::translateFieldId(0x0000000C, status);
  EXPECT_STREQ(status.getFile(), "pxie_vx/rbm/tfifoadaptersregmap");
}

TEST_F(ModuleBlocks, ARepeatedTaskCommandIsWrittenAgain) {
  tRecordingBus bus;
  tResampTEsTaskManagerRegMap map(bus, 0x880, status);
  map.taskCommand.writeBit3(1, status);
  map.taskCommand.writeBit3(1, status);
  // All ones go out, but the cache drops bits 0, 1 and 16 to 19, which leaves 0xFFF0FFFC.
  map.engineCommand.writeRegister(0xFFFFFFFF, status);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x88C, 8), W32(0x88C, 8), W32(0x8A4, 0xFFFFFFFF)));
  EXPECT_EQ(map.engineCommand.getRegister(), 0xFFF0FFFC);
}

TEST_F(ModuleBlocks, IlvarKeepsOnlyTheModeOfAChannel) {
  // Answers 0xFD for whatever address is read and records writes alone, so reads do not appear in
  // the expected list.
  struct : iRegisterLink {
    u8 readRegister(u32, tStatus2&) override { return 0xFD; }
    void writeRegister(u32 address, u8 value, tStatus2&) override { writes.emplace_back(address, value); }
    std::vector<std::pair<u32, u8>> writes;
  } link;
  tIlvarCpldRegMap map(link, status);

  auto& channel = map.outputMode.at<2>();
  EXPECT_EQ(channel.readMode(status), 1);
  // The mode is the low two bits: 0xFD reads as 1, and writing 2 sends 0xFE with the upper six
  // bits still set. The cache keeps just the 2.
  channel.writeMode(2, status);
  EXPECT_EQ(channel.getRegister(), 2);
  map.scratch.writeRegister(0x55, status);
  // Equal to the cached value, so it is not sent; scratch has no bits that clear themselves.
  map.scratch.writeRegister(0x55, status);
  EXPECT_THAT(link.writes, ElementsAre(Pair(0x14, 0xFE), Pair(0x00, 0x55)));
}

// Callers name an accessor after the register's offset and bits, or after the register and field number.
TEST_F(ModuleBlocks, AccessorsNamedByOffsetOrFieldNumberForward) {
  tRecordingBus bus;
  tResampTEsTaskManagerRegMap tasks(bus, 0x800, status);
  tasks.writeReg0x24Bit1(1, status);
  tasks.writeReg0x24Bit1(1, status);  // bit 1 cleared itself, so this writes again
  // 5 is cut to two bits, leaving 1 at bit 30, or 0x40000000. The next call adds 12 << 9 = 0x1800,
  // and the flush sends both as 0x40001800.
  tasks.setReg0x38Bits31To30(5, status);
  tasks.setReg0x38Bits13To9(12, status);
  tasks.flushReg0x38(status);
  tasks.writeReg0x2C(0x800000, status);
  tasks.writeReg0x3C(7, status);
  // Skipped as unchanged, unlike the repeated write to 0x24 above, so 0x83C appears once.
  tasks.writeReg0x3C(7, status);
  tasks.taskCommand.setField2(1, status);  // the typed accessor of field 2 is bit 1
  tasks.flushReg0x0C(status);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x824, 2), W32(0x824, 2), W32(0x838, 0x40001800), W32(0x82C, 0x800000),
                                      W32(0x83C, 7), W32(0x80C, 2)));

  tClockingControlRegMap clocking(bus, 0x40, status);
  clocking.command.writeStrobeBit5(1, status);
  clocking.command.writeField1(3, status);  // cut to bit 0
  // Keeps 12 bits, 0xABC, and sends nothing yet. Writing field 2 then sets bit 12 and sends both
  // fields together as 0x1ABC.
  clocking.configuration.setField1(0x1ABC, status);
  clocking.configuration.writeField2(1, status);
  EXPECT_EQ(clocking.configuration.getField1(), 0xABCu);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x40, 0x20), W32(0x40, 1), W32(0x48, 0x1ABC)));

  bus.answers[0x70] = 0xFFFFFFFE;
  tHandlePxieClk100PassFetsRegMap fets(bus, 0x70, status);
  EXPECT_EQ(fets.readReg0x00Bit0(status), 0u);
  // Changing the answer between two calls shows that the accessor reads the bus each time and does
  // not return a remembered bit.
  bus.answers[0x70] = 1;
  EXPECT_EQ(fets.readReg0x00Bit0(status), 1u);
  EXPECT_THAT(bus.take(), ElementsAre(R32(0x70), R32(0x70)));
  EXPECT_TRUE(status.isNotFatal());
}

}  // namespace
}  // namespace nQelPellam100
