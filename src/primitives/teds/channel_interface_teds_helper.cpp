#include "primitives/teds/channel_interface_teds_helper.h"

#include "regmaps/modules/gorsk/teds.h"
#include "regmaps/modules/scanned/channel_interface_control.h"

namespace nQelPellam100 {
namespace {

using tHelper = tChannelInterfaceTEDSHelper;

constexpr char kSource[] = "tChannelInterfaceTEDSHelper";
constexpr u32 kBytesPerWord = 4;

constexpr u32 shiftOf(u32 byte) { return byte % kBytesPerWord * 8; }

}  // namespace

tHelper::tChannelInterfaceTEDSHelper(tChannelInterfaceControlRegs& commands, tTeds& registers, bool simulated,
                                     tStatus2& status)
    : tBaseTEDSHelper({.timeout = {kSource, 69}, .noSensor = {kSource, 116}}, simulated, status),
      commands_(commands),
      registers_(registers) {}

void tHelper::enableInterrupt(tStatus2& status) {
  commands_.interruptAcknowledge.writeDirectTedsTransfer(1, status);
  commands_.interruptEnable.writeDirectTedsTransfer(1, status);
}

void tHelper::disableInterrupt(tStatus2& status) { commands_.interruptDisable.writeDirectTedsTransfer(1, status); }

void tHelper::selectPort(u32 port, tStatus2& status) { registers_.port.writeSelector(port, status); }

void tHelper::selectOperation(tOperation operation, tStatus2& status) {
  registers_.control.writeOperation(static_cast<u32>(operation), status);
}

void tHelper::setByteCount(u32 count, tStatus2& status) { registers_.length.writeByteCount(count, status); }

void tHelper::loadBytes(std::span<const u8> bytes, tStatus2& status) {
  for (u32 first = 0; first < bytes.size(); first += kBytesPerWord) {
    u32 word = 0;
    for (u32 i = first; i < first + kBytesPerWord && i < bytes.size(); ++i) word |= u32{bytes[i]} << shiftOf(i);
    registers_.data.at(first / kBytesPerWord, status).writeRegister(word, status);
  }
}

void tHelper::startOperation(tStatus2& status) { commands_.command.writeDirectTedsTransfer(1, status); }

void tHelper::fetchBytes(std::span<u8> bytes, tStatus2& status) {
  u32 word = 0;
  for (u32 i = 0; i < bytes.size(); ++i) {
    if (i % kBytesPerWord == 0) word = registers_.data.at(i / kBytesPerWord, status).readRegister(status);
    bytes[i] = static_cast<u8>(word >> shiftOf(i));
  }
}

// A sensor answers by pulling the line low.
bool tHelper::hasSensorAnswered(tStatus2& status) { return registers_.data.at<0>().readRegister(status) == 0; }

}  // namespace nQelPellam100
