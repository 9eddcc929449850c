// The accessors that the trigger, board-services and stream-circuit maps name: each reaches only its own register and
// bits, a setter only marks its register, and a writer or strobe goes to the bus at once.

#include <functional>

#include "regmaps/controller/brd_services.h"
#include "regmaps/controller/stream_circuit_reg_map.h"
#include "regmaps/controller/triggers.h"
#include "tests/support/recording_bus.h"

namespace nQelPellam100 {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// With all ones as the argument, the word on the bus shows the accessor's own field. A setter for
// bits 3:0 has to yield 0x000F, and a missing cut would show as extra bits.
constexpr u32 kAllOnes = 0xFFFFFFFF;

// The three maps share one bus and one status, which they are handed by reference, so both have to
// be declared before the maps and outlive them. Building them makes no access; the empty log that
// the setter cases expect depends on that.
struct tMaps {
  tMaps(tRecordingBus& bus, tStatus2& status) : triggers(bus, status), services(bus, status), circuit(bus, status) {}

  tTriggers triggers;
  tBrdServices services;
  tStreamCircuitRegMap circuit;
};

using tStep = std::function<void(tMaps&, tStatus2&)>;

// One row of the table below. The name appears in failure messages through SCOPED_TRACE, and the
// matcher describes the single access that the row may cause, with its width, offset and value.
struct tCase {
  const char* name;
  tStep call;   // with all ones
  tStep flush;  // a setter's register; empty for a writer, which needs none
  testing::Matcher<model::tAccess> write;
};

// Runs the table in two ways. A setter has to leave the bus untouched until its register is
// flushed, while a writer or strobe has to reach the bus within the call. Both end with exactly
// one write, so an accessor that also touched a neighbouring register would fail.
TEST(ControllerAccessors, EachNamedSetterWriterAndStrobeReachesOnlyItsBits) {
  // Wraps a pointer to a member function in a step. The generic parameter accepts accessors
  // whatever they return, since std::function<void(...)> discards the result.
  const auto trg = [](auto member) {
    return [member](tMaps& maps, tStatus2& status) { (maps.triggers.*member)(kAllOnes, status); };
  };
  const auto brd = [](auto member) {
    return [member](tMaps& maps, tStatus2& status) { (maps.services.*member)(kAllOnes, status); };
  };
  const auto sc = [](auto member) {
    return [member](tMaps& maps, tStatus2& status) { (maps.circuit.*member)(kAllOnes, status); };
  };
  // Writers take a force flag as well.
  const auto trgW = [](auto member) {
    // The force flag is false, so the write goes out because the field changes from 0 to ones and
    // not because it was forced.
    return [member](tMaps& maps, tStatus2& status) { (maps.triggers.*member)(kAllOnes, status, false); };
  };
  const auto brdW = [](auto member) {
    return [member](tMaps& maps, tStatus2& status) { (maps.services.*member)(kAllOnes, status, false); };
  };
  const auto scW = [](auto member) {
    return [member](tMaps& maps, tStatus2& status) { (maps.circuit.*member)(kAllOnes, status, false); };
  };
  // The flush steps have names because several setters share a register: the four setters of 0xA2
  // use this one, and the seven setters of 0x12 use r12.
  const tStep a2 = [](tMaps& maps, tStatus2& status) { maps.triggers.reg0A2.flush(status); };
  const tStep fc = [](tMaps& maps, tStatus2& status) { maps.triggers.reg0FC.flush(status); };
  const tStep r100 = [](tMaps& maps, tStatus2& status) { maps.triggers.reg100.flush(status); };
  const tStep r102 = [](tMaps& maps, tStatus2& status) { maps.triggers.reg102.flush(status); };
  const tStep ce = [](tMaps& maps, tStatus2& status) { maps.triggers.reg0CE.flush(status); };
  const tStep r12 = [](tMaps& maps, tStatus2& status) { maps.services.reg012.flush(status); };
  const tStep r16 = [](tMaps& maps, tStatus2& status) { maps.services.reg016.flush(status); };
  const tStep r81C = [](tMaps& maps, tStatus2& status) { maps.circuit.reg81C.flush(status); };
  const tStep r820 = [](tMaps& maps, tStatus2& status) { maps.circuit.reg820.flush(status); };
  const tStep r828 = [](tMaps& maps, tStatus2& status) { maps.circuit.reg828.flush(status); };

  // The low-bit helpers take the register itself, so their rows pick an element and the expected
  // offset follows from it: at<3>() of the array at 0xBA is 0xBD, and at<5>() of the array at 0xCF
  // is 0xD4. The elements of reg904ArrayV1 lie 0x10 apart, which puts at<3>() at 0x934. The
  // numbers 97 and 98 in setter names are not offsets; those setters reach 0x100 and 0x102.
  const tCase cases[] = {
      {"setReg0A2Bits3To0", trg(&tTriggers::setReg0A2Bits3To0), a2, W16(0xA2, 0x000F)},
      {"setReg0A2Bit12", trg(&tTriggers::setReg0A2Bit12), a2, W16(0xA2, 0x1000)},
      {"setReg0A2Bit14", trg(&tTriggers::setReg0A2Bit14), a2, W16(0xA2, 0x4000)},
      {"setReg0A2Bit15", trg(&tTriggers::setReg0A2Bit15), a2, W16(0xA2, 0x8000)},
      {"setLow7Bits 0xA8",
       [](tMaps& m, tStatus2& s) { m.triggers.setLow7Bits(m.triggers.reg0A8Array.at<0>(), kAllOnes, s); },
       [](tMaps& m, tStatus2& s) { m.triggers.reg0A8Array.at<0>().flush(s); }, W8(0xA8, 0x7F)},
      {"setLow7Bits 0xBD",
       [](tMaps& m, tStatus2& s) { m.triggers.setLow7Bits(m.triggers.reg0BAArray.at<3>(), kAllOnes, s); },
       [](tMaps& m, tStatus2& s) { m.triggers.reg0BAArray.at<3>().flush(s); }, W8(0xBD, 0x7F)},
      {"setLow7Bits 0xD4",
       [](tMaps& m, tStatus2& s) { m.triggers.setLow7Bits(m.triggers.reg0CFArray.at<5>(), kAllOnes, s); },
       [](tMaps& m, tStatus2& s) { m.triggers.reg0CFArray.at<5>().flush(s); }, W8(0xD4, 0x7F)},
      {"setLow7Bits 0xE8",
       [](tMaps& m, tStatus2& s) { m.triggers.setLow7Bits(m.triggers.reg0E8Array.at<0>(), kAllOnes, s); },
       [](tMaps& m, tStatus2& s) { m.triggers.reg0E8Array.at<0>().flush(s); }, W8(0xE8, 0x7F)},
      {"writeLow7Bits 0xA8",
       [](tMaps& m, tStatus2& s) { m.triggers.writeLow7Bits(m.triggers.reg0A8Array.at<0>(), kAllOnes, s); },
       {},
       W8(0xA8, 0x7F)},
      {"writeLow7Bits 0xE8",
       [](tMaps& m, tStatus2& s) { m.triggers.writeLow7Bits(m.triggers.reg0E8Array.at<0>(), kAllOnes, s); },
       {},
       W8(0xE8, 0x7F)},
      {"setLow5Bits",
       [](tMaps& m, tStatus2& s) { m.triggers.setLow5Bits(m.triggers.reg0F0Array.at<0>(), kAllOnes, s); },
       [](tMaps& m, tStatus2& s) { m.triggers.reg0F0Array.at<0>().flush(s); }, W8(0xF0, 0x1F)},
      {"writeLow5Bits",
       [](tMaps& m, tStatus2& s) { m.triggers.writeLow5Bits(m.triggers.reg0F0Array.at<0>(), kAllOnes, s); },
       {},
       W8(0xF0, 0x1F)},
      {"setReg0FCBits2To0", trg(&tTriggers::setReg0FCBits2To0), fc, W16(0xFC, 0x7)},
      {"writeReg0FCBits2To0", trgW(&tTriggers::writeReg0FCBits2To0), {}, W16(0xFC, 0x7)},
      {"setReg97Bits15To13", trg(&tTriggers::setReg97Bits15To13), r100, W16(0x100, 0xE000)},
      {"setReg98Bits8To0", trg(&tTriggers::setReg98Bits8To0), r102, W16(0x102, 0x01FF)},
      {"setReg98Bits11To10", trg(&tTriggers::setReg98Bits11To10), r102, W16(0x102, 0x0C00)},
      {"setBit0", trg(&tTriggers::setBit0), ce, W8(0xCE, 0x01)},
      {"writeBit0", trgW(&tTriggers::writeBit0), {}, W8(0xCE, 0x01)},
      {"setBit1", trg(&tTriggers::setBit1), ce, W8(0xCE, 0x02)},
      {"writeBit1", trgW(&tTriggers::writeBit1), {}, W8(0xCE, 0x02)},
      {"setBit5", trg(&tTriggers::setBit5), ce, W8(0xCE, 0x20)},
      {"writeBit5", trgW(&tTriggers::writeBit5), {}, W8(0xCE, 0x20)},

      {"writeReg0x10Direct", brd(&tBrdServices::writeReg0x10Direct), {}, W8(0x10, 0xFF)},
      {"setReg0x12Bit0", brd(&tBrdServices::setReg0x12Bit0), r12, W8(0x12, 0x01)},
      {"setReg0x12Bit1", brd(&tBrdServices::setReg0x12Bit1), r12, W8(0x12, 0x02)},
      {"setReg0x12Bit2", brd(&tBrdServices::setReg0x12Bit2), r12, W8(0x12, 0x04)},
      {"setReg0x12Bit4", brd(&tBrdServices::setReg0x12Bit4), r12, W8(0x12, 0x10)},
      {"setReg0x12Bit5", brd(&tBrdServices::setReg0x12Bit5), r12, W8(0x12, 0x20)},
      {"setReg0x12Bit6", brd(&tBrdServices::setReg0x12Bit6), r12, W8(0x12, 0x40)},
      {"setReg0x12Bit7", brd(&tBrdServices::setReg0x12Bit7), r12, W8(0x12, 0x80)},
      {"writeReg0x12Bit4", brdW(&tBrdServices::writeReg0x12Bit4), {}, W8(0x12, 0x10)},
      {"writeReg0x12Bit6", brdW(&tBrdServices::writeReg0x12Bit6), {}, W8(0x12, 0x40)},
      {"setReg0x16Bit6", brd(&tBrdServices::setReg0x16Bit6), r16, W8(0x16, 0x40)},
      {"writeReg0x16Bit6", brdW(&tBrdServices::writeReg0x16Bit6), {}, W8(0x16, 0x40)},

      {"strobeReg0x800Bit0", sc(&tStreamCircuitRegMap::strobeReg0x800Bit0), {}, W32(0x800, 0x001)},
      {"strobeReg0x800Bit2", sc(&tStreamCircuitRegMap::strobeReg0x800Bit2), {}, W32(0x800, 0x004)},
      {"strobeReg0x800Bit8", sc(&tStreamCircuitRegMap::strobeReg0x800Bit8), {}, W32(0x800, 0x100)},
      {"strobeReg0x800Bit11", sc(&tStreamCircuitRegMap::strobeReg0x800Bit11), {}, W32(0x800, 0x800)},
      {"writeReg0x810Direct", sc(&tStreamCircuitRegMap::writeReg0x810Direct), {}, W32(0x810, 0xFFFFFFFF)},
      {"setReg0x81CBits15To0", sc(&tStreamCircuitRegMap::setReg0x81CBits15To0), r81C, W32(0x81C, 0xFFFF)},
      {"writeReg0x81CBits15To0", scW(&tStreamCircuitRegMap::writeReg0x81CBits15To0), {}, W32(0x81C, 0xFFFF)},
      {"setReg0x820Bit31", sc(&tStreamCircuitRegMap::setReg0x820Bit31), r820, W32(0x820, 0x80000000)},
      {"writeReg0x820Bit31", scW(&tStreamCircuitRegMap::writeReg0x820Bit31), {}, W32(0x820, 0x80000000)},
      {"setReg0x828Bits1To0", sc(&tStreamCircuitRegMap::setReg0x828Bits1To0), r828, W32(0x828, 0x3)},
      {"writeReg0x828Bits1To0", scW(&tStreamCircuitRegMap::writeReg0x828Bits1To0), {}, W32(0x828, 0x3)},
      {"writeReg0x838Direct", sc(&tStreamCircuitRegMap::writeReg0x838Direct), {}, W32(0x838, 0xFFFFFFFF)},
      {"setElementBits21To12",
       [](tMaps& m, tStatus2& s) { m.circuit.setElementBits21To12(m.circuit.reg904ArrayV1.at<0>(), kAllOnes, s); },
       [](tMaps& m, tStatus2& s) { m.circuit.reg904ArrayV1.at<0>().flush(s); }, W32(0x904, 0x3FF000)},
      {"writeElementBits21To12",
       [](tMaps& m, tStatus2& s) { m.circuit.writeElementBits21To12(m.circuit.reg904ArrayV1.at<3>(), kAllOnes, s); },
       {},
       W32(0x934, 0x3FF000)},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Bus, status and maps are new for each row, because bits left in a cache by one setter would
    // show up in the next row's write to the same register.
    tRecordingBus bus;
    tStatus2 status;
    tMaps maps(bus, status);
    c.call(maps, status);
    // An empty std::function tests as false, which is how a row marks a writer or strobe. For a
    // setter, the log has to be empty first and the flush then brings out the one write.
    if (c.flush) {
      EXPECT_THAT(bus.take(), IsEmpty());
      c.flush(maps, status);
    }
    // The list has one matcher, so a second access fails as surely as a missing one.
    EXPECT_THAT(bus.take(), ElementsAre(c.write));
    EXPECT_EQ(status.getCode(), kSuccess);
  }
}

// Checks that the named refreshes and reads take their result from the chip at every call, and
// that those named for one bit return it shifted down to bit 0.
TEST(ControllerAccessors, EachNamedRefreshAndReadGoesToTheBus) {
  // One row: the answer is planted at the offset, the call is made twice, and both the returned
  // value and the recorded access are compared.
  struct tRead {
    const char* name;
    std::function<u32(tMaps&, tStatus2&)> call;
    u32 offset;
    u64 answer;
    // This differs from the answer where the accessor returns a single bit: 0x03 at 0x0C gives 1,
    // 0xFE at 0x16 gives 0, and 0x400 at 0x800 gives 1 when bit 10 is asked for.
    u32 expected;
    testing::Matcher<model::tAccess> read;
  };
  // 0x800 appears twice with the same answer, once read as a whole, which gives 0x400, and once
  // for its bit 10, which gives 1.
  const tRead cases[] = {
      {"refreshReg0x04", [](tMaps& m, tStatus2& s) { return m.services.refreshReg0x04(s); }, 0x04, 0x12345678,
       0x12345678, R32(0x04)},
      {"refreshReg0x0C", [](tMaps& m, tStatus2& s) { return m.services.refreshReg0x0C(s); }, 0x0C, 0x03, 1, R8(0x0C)},
      {"refreshReg0x10", [](tMaps& m, tStatus2& s) { return m.services.refreshReg0x10(s); }, 0x10, 0x5A, 0x5A,
       R8(0x10)},
      {"refreshReg0x16", [](tMaps& m, tStatus2& s) { return m.services.refreshReg0x16(s); }, 0x16, 0xFE, 0, R8(0x16)},
      {"refreshReg0x60", [](tMaps& m, tStatus2& s) { return m.services.refreshReg0x60(s); }, 0x60, 0xC0DE0002,
       0xC0DE0002, R32(0x60)},
      {"readReg0x800", [](tMaps& m, tStatus2& s) { return m.circuit.readReg0x800(s); }, 0x800, 0x00000400, 0x400,
       R32(0x800)},
      {"readReg0x800Bit10", [](tMaps& m, tStatus2& s) { return m.circuit.readReg0x800Bit10(s); }, 0x800, 0x00000400, 1,
       R32(0x800)},
  };
  for (const tRead& c : cases) {
    SCOPED_TRACE(c.name);
    tRecordingBus bus;
    tStatus2 status;
    tMaps maps(bus, status);
    // The answer can be planted after the maps are built, since their construction reads nothing.
    bus.answers[c.offset] = c.answer;
    EXPECT_EQ(c.call(maps, status), c.expected);
    // A second call reads again: nothing is answered from the cache.
    EXPECT_EQ(c.call(maps, status), c.expected);
    // Two calls have to leave two reads of the same width and offset. A result served from the
    // cache would leave one read or none.
    EXPECT_THAT(bus.take(), ElementsAre(c.read, c.read));
  }
}

}  // namespace
}  // namespace nQelPellam100
