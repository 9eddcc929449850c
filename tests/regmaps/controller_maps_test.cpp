// Spot values of the timing controller's maps.

#include "regmaps/controller/ai.h"
#include "regmaps/controller/ao.h"
#include "regmaps/controller/brd_services.h"
#include "regmaps/controller/bus_interface.h"
#include "regmaps/controller/counter.h"
#include "regmaps/controller/di.h"
#include "regmaps/controller/do.h"
#include "regmaps/controller/generic_timer.h"
#include "regmaps/controller/krx_endpoint_reg_map.h"
#include "regmaps/controller/stream_circuit_reg_map.h"
#include "regmaps/controller/triggers.h"
#include "tests/support/recording_bus.h"

namespace nQelPellam100 {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Holds the bus and the status that the maps of a test share. Accesses pile up in the bus until
// take(), so a test can drive several maps and compare one list.
class ControllerMaps : public testing::Test {
 protected:
  // Runs after each test body. Tests that provoke a fatal error therefore do it on a status of
  // their own; on the shared one it would fail here and would also suppress the accesses that
  // follow.
  void TearDown() override { EXPECT_FALSE(status.isFatal()); }

  // What a first flush of a new map writes other than 0.
  template <class tMap>
  model::tAccesses resetValues() {
    // These maps are built without reading the chip, so the first flush shows the values they
    // start from.
    tMap map(bus, status);
    EXPECT_THAT(bus.take(), IsEmpty());
    map.flushAll(status);
    model::tAccesses accesses = bus.take();
    // Zero is the usual start value. Dropping it leaves a short list, and a register that wrongly
    // started from another value would still appear in it.
    std::erase_if(accesses, [](const model::tAccess& access) { return access.value == 0; });
    return accesses;
  }

  tRecordingBus bus;
  tStatus2 status;
};

TEST_F(ControllerMaps, ResetValues) {
  EXPECT_THAT(resetValues<tTriggers>(), ElementsAre(W16(0xD8, 0x0D10)));
  EXPECT_THAT(resetValues<tAI>(), ElementsAre(W16(0x18, 0x0303), W16(0x1A, 0x000C)));
  EXPECT_THAT(resetValues<tAO>(), ElementsAre(W16(0x6A, 0x0100), W16(0x6C, 0x1000)));
}

TEST_F(ControllerMaps, RoutingIdentifiersReachTheirFields) {
  tTriggers triggers(bus, status);
  // The low part of an identifier is the register's index and the high bits choose the field.
  // Index 0x61 is 97, the register at 0x100, where 5 goes to bits 15:13 as 0xA000.
  triggers.writeFieldById(0x28000061, 5, status);
  triggers.writeFieldById(0x08000062, 500, status);
  triggers.writeFieldById(0x0800002C, 16, status);
  triggers.writeFieldById(0x30000047, 1, status);
  EXPECT_THAT(bus.take(), ElementsAre(W16(0x100, 0xA000), W16(0x102, 500), W8(0xBD, 16), W32(0xDC, 0x80000000)));

  tCounter counter(bus, status);
  counter.writeFieldById(0x08000004, 0x12345678, status);
  counter.writeFieldById(0x80000016, 1, status);
  counter.writeFieldById(0x5000001B, 3, status);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x08, 0x12345678), W32(0x2C, 0x80000), W16(0x3E, 0xC000)));
}

TEST_F(ControllerMaps, StrobesLeaveTheCache) {
  // Writes ones to the bits the register has and returns what the cache keeps afterwards. A bit
  // that acts as a strobe goes out on the bus but is missing from the result: 0xBF for reg012
  // lacks bit 6.
  const auto keptOf = [&](tRegister& target) {
    target.writeRegister(target.getRow().allBits().mask, status);
    return target.getRegister();
  };
  tCounter counter(bus, status);
  EXPECT_EQ(keptOf(counter.reg000), 0x1D6Au);
  EXPECT_EQ(keptOf(counter.reg014Write), 0xFFF7u);
  EXPECT_EQ(keptOf(counter.reg01C), 0xF7FFu);
  EXPECT_EQ(keptOf(counter.reg01E), 0xFEFFu);
  // A member of a temporary map is an rvalue, which keptOf's reference cannot bind; setRegister
  // hands the register back as an lvalue. The temporary map lives until the end of the full
  // expression, so the register is still there while keptOf uses it.
  EXPECT_EQ(keptOf(tTriggers(bus, status).reg0A0.setRegister(0, status)), 0xFFDFu);
  EXPECT_EQ(keptOf(tBrdServices(bus, status).reg012.setRegister(0, status)), 0xBFu);
  EXPECT_EQ(keptOf(tOutTimer(bus, status).reg020.setRegister(0, status)), 0xFFFBFFFFu);
}

TEST_F(ControllerMaps, EmbeddedTimersLieAtTheirBases) {
  // The same timer register shows up at 0x78, 0x68 and 0x48, depending on the map that holds the
  // timer. The value comes from the method, which chooses the bit: 2, 4 and 0x10 here.
  tAI(bus, status).inTimer.reg038.writeDirectBeginProgramming(1, status);
  tDI(bus, status).inTimer.reg038.writeDirectEndProgramming(1, status);
  tGenericTimer(bus, status).inTimer.reg038.writeDirectEndReset(1, status);
  tAO(bus, status).outTimer.reg034.writeDirectBeginReset(1, status);
  tDO(bus, status).outTimer.reg034.writeDirectEndReset(1, status);
  EXPECT_THAT(bus.take(), ElementsAre(W16(0x78, 2), W16(0x68, 4), W16(0x48, 0x10), W16(0xA4, 1), W16(0x68, 8)));
}

TEST_F(ControllerMaps, ViewsOfOneOffsetHaveTheirOwnWidths) {
  tBusInterface busInterface(bus, status);
  // The second element of the 16-bit array at 0x76 shares offset 0x78 with a 32-bit register. Each
  // view has to use its own width.
  busInterface.reg076Array.at<1>().refresh(status);
  busInterface.reg078.writeField(14, 1, status);
  EXPECT_THAT(bus.take(), ElementsAre(R16(0x78), W32(0x78, 0x20000)));

  tDI di(bus, status);
  di.reg008Read.refresh(status);
  di.reg008Read16.refresh(status);
  di.reg008Read8.refresh(status);
  EXPECT_THAT(bus.take(), ElementsAre(R32(0x08), R16(0x08), R8(0x08)));
}

// Callers read the port lines by the register's offset; the view that answers is the read view.
TEST_F(ControllerMaps, TheDigitalInputsPortLinesAreReadByOffset) {
  tDI di(bus, status);
  bus.answers[0x00] = 0x80000001;
  EXPECT_EQ(di.refreshReg0x00(status), 0x80000001u);
  EXPECT_EQ(di.reg000Read.getRegister(), 0x80000001u);
  di.writeReg0x00Bits3To0(0x15, status);  // the 8-bit write view, cut to its field
  EXPECT_THAT(bus.take(), ElementsAre(R32(0x00), W8(0x00, 0x05)));

  tStatus2 failed;
  setTStatus2(failed, kBadState);
  // With a failed status nothing is read. The call returns all ones and also puts them in the
  // cache, replacing the 0x80000001 read before.
  EXPECT_EQ(di.refreshReg0x00(failed), 0xFFFFFFFFu);
  EXPECT_EQ(di.reg000Read.getRegister(), 0xFFFFFFFFu);
  EXPECT_THAT(bus.take(), IsEmpty());
}

TEST_F(ControllerMaps, LastArrayElements) {
  tKrxEndpointRegMap endpoint(bus, status);
  // The last index catches a wrong stride or count: 0x2080 + 15 * 4 = 0x20BC, and 0x2400 + 127 * 4
  // = 0x25FC on the next line.
  endpoint.reg2080Array.at<15>().writeStop(1, status);
  // setAddress only changes the cache and returns the register. The writer then sends both fields
  // at once: 2 << 30 together with 0x544 is 0x80000544.
  endpoint.reg2400Array.at<127>().setAddress(0x544, status).writeSizeCode(2, status);
  tStreamCircuitRegMap(bus, status).reg904ArrayV1.at<3>().writeDmaChannel(5, status);
  tAO ao(bus, status);
  ao.reg000Array.at<15>().writeDirect(7, status);
  ao.reg000ReadArray.at<7>().refresh(status);
  EXPECT_THAT(bus.take(),
              ElementsAre(W32(0x20BC, 2), W32(0x25FC, 0x80000544), W32(0x934, 0x5000), W32(0x3C, 7), R32(0x1C)));
}

// The drivers, the accessory link and the single-point controller call the maps' own accessors by these names.
TEST_F(ControllerMaps, NamedAccessorsTouchOnlyTheirBits) {
  tTriggers triggers(bus, status);
  auto& line = triggers.reg0CFArray.at<1>();  // 0xD0
  triggers.writeLow7Bits(line, 40, status);
  triggers.writeLow7Bits(line, 0xA8, status);  // cut to seven bits: 40 again, so nothing is due
  triggers.writeLow7Bits(line, 40, status, true);
  triggers.writeLow7Bits(triggers.reg0BAArray.at<3>(), 16, status);  // 0xBD
  triggers.writeLow5Bits(triggers.reg0F0Array.at<0>(), 24, status);
  triggers.setReg0A2Bits3To0(0xA, status);
  triggers.setReg0A2Bit15(1, status);
  triggers.reg0A2.flush(status);
  triggers.setReg97Bits15To13(7, status);
  triggers.reg100.flush(status);
  // 500 is 0x1F4 and 2 << 10 is 0x800, so the flush sends 0x9F4.
  triggers.setReg98Bits8To0(500, status);
  triggers.setReg98Bits11To10(2, status);
  triggers.reg102.flush(status);
  triggers.writeReg0FCBits2To0(6, status);
  triggers.writeBit1(1, status);
  // Bit 1 is still in the cache from the write before, hence 3 and not 1.
  triggers.writeBit0(1, status);
  EXPECT_THAT(bus.take(), ElementsAre(W8(0xD0, 40), W8(0xD0, 40), W8(0xBD, 16), W8(0xF0, 24), W16(0xA2, 0x800A),
                                      W16(0x100, 0xE000), W16(0x102, 0x9F4), W16(0xFC, 6), W8(0xCE, 2), W8(0xCE, 3)));

  tStreamCircuitRegMap circuit(bus, status);
  circuit.strobeReg0x800Bit8(1, status);
  circuit.strobeReg0x800Bit8(2, status);  // only bit 0 of the value counts
  circuit.strobeReg0x800Bit11(1, status);
  circuit.writeReg0x810Direct(0x1234, status);
  // Cut to sixteen bits, 0x10040 becomes 0x40.
  circuit.writeReg0x81CBits15To0(0x10040, status);
  circuit.writeElementBits21To12(circuit.reg904ArrayV1.at<0>(), 5, status);
  // Only bit 10 is clear, so a read of a wrong bit would return 1.
  bus.answers[0x800] = 0xFFFFFBFF;
  EXPECT_EQ(circuit.readReg0x800Bit10(status), 0u);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x800, 0x100), W32(0x800, 0), W32(0x800, 0x800), W32(0x810, 0x1234),
                                      W32(0x81C, 0x40), W32(0x904, 0x5000), R32(0x800)));

  tBrdServices services(bus, status);
  bus.answers[0x0C] = 0xFE;
  bus.answers[0x10] = 0xA5;
  bus.answers[0x16] = 0x41;
  EXPECT_EQ(services.refreshReg0x0C(status), 0u);
  EXPECT_EQ(services.refreshReg0x10(status), 0xA5u);
  EXPECT_EQ(services.refreshReg0x16(status), 1u);
  services.setReg0x12Bit7(1, status);
  services.writeReg0x12Bit6(1, status);  // a pulse: the cache keeps bits 7 only
  services.writeReg0x10Direct(0x3C, status);
  EXPECT_EQ(services.reg012.getRegister(), 0x80u);
  EXPECT_THAT(bus.take(), ElementsAre(R8(0x0C), R8(0x10), R8(0x16), W8(0x12, 0xC0), W8(0x10, 0x3C)));
}

TEST_F(ControllerMaps, NamedRefreshesUnderAFailedStatusAnswerAllOnes) {
  tBrdServices services(bus, status);
  tStatus2 failed;
  setTStatus2(failed, kBadState);
  // The cache holds 0xFF, and the accessor returns only bit 0 of it.
  EXPECT_EQ(services.refreshReg0x0C(failed), 1u);
  EXPECT_EQ(services.reg00CRead.getRegister(), 0xFFu);
  EXPECT_EQ(services.refreshReg0x04(failed), 0xFFFFFFFFu);
  EXPECT_EQ(services.reg004.getRegister(), 0xFFFFFFFFu);
  EXPECT_EQ(services.refreshReg0x60(failed), 0xFFFFFFFFu);
  // Writers and strobes are held back by a failed status too, so the log stays empty.
  services.writeReg0x16Bit6(1, failed);
  tStreamCircuitRegMap(bus, status).strobeReg0x800Bit8(1, failed);
  EXPECT_THAT(bus.take(), IsEmpty());
}

// The index beyond the last register of each map, and a field identifier that names only a register.
TEST_F(ControllerMaps, DirtyFlagsAndIdentifiersStopAtTheLastRegister) {
  tTriggers triggers(bus, status);
  tBrdServices services(bus, status);
  tStreamCircuitRegMap circuit(bus, status);
  const std::pair<tRegisterMap*, u32> counts[] = {{&triggers, 101}, {&services, 48}, {&circuit, 40}};
  for (const auto& [map, count] : counts) {
    // New for each map, because the second call leaves it failed.
    tStatus2 own;
    // The last index is accepted, and the count itself, one further, is refused.
    map->markDirty(0x7E000000 | (count - 1), own);  // the high bits name a field, which a flag does not need
    EXPECT_EQ(own.getCode(), kSuccess) << count;
    map->markDirty(count, own);
    EXPECT_EQ(own.getCode(), kBadSelector) << count;
  }
  triggers.writeFieldById(0x00000019, 0xFFFF, status);  // index 25, 0xA2, as a whole
  tStatus2 own;
  triggers.writeFieldById(101, 1, own);
  EXPECT_EQ(own.getCode(), kBadSelector);
  EXPECT_THAT(bus.take(), ElementsAre(W16(0xA2, 0xFFFF)));
}

TEST_F(ControllerMaps, TheTimersAnswerAnUnknownFieldDifferently) {
  tStatus2 input, output;
  // An unknown selector gives 32 ones from the input timer's register but only 16 from the output
  // timer's.
  EXPECT_EQ(tInTimer(bus, status).reg026.getField(2, input), 0xFFFFFFFFu);
  EXPECT_EQ(tOutTimer(bus, status).reg024.getField(7, output), 0xFFFFu);
  EXPECT_EQ(input.getCode(), kBadSelector);
  EXPECT_EQ(output.getCode(), kBadSelector);
}

}  // namespace
}  // namespace nQelPellam100
