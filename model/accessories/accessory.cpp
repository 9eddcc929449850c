/*
 * Models the accessory's end of the link: a frame goes to the register file if its first byte is a
 * register command, and otherwise to the EEPROM. Answers are formed byte by byte while a frame
 * grows, but writes are applied when it finishes. Derived accessories hook in on register reads
 * and after register writes, and work out their ready and busy states from the schedule's time.
 */
#include "model/accessories/accessory.h"

#include "model/core/access.h"

namespace model {

namespace {

constexpr u8 kReadRegisters = 0xA0;
constexpr u8 kWriteRegisters = 0xA1;

constexpr u32 kStatus = 0;
constexpr u32 kPower = 1;
constexpr u32 kReady = bit(1);
constexpr u32 kHemlaOutput = 16;
constexpr u32 kHemlaBusy = bit(4);
constexpr u32 kMorvikFirstCommand = 32;
constexpr u32 kMorvikBusy = 40;

constexpr tTime kPowerUpTime = 1ms;
constexpr tTime kSwitchingTime = 400us;

}  // namespace

u8 tAccessory::answer(const tImage& frame) {
  if (frame[0] != kReadRegisters) return eeprom.answer(frame);
  if (frame.size() <= kAddressedHeaderSize) return 0;
  // The fourth byte of a frame reads the address itself and each later byte the next one, so a
  // 5-byte frame from address 16 ends on register 17.
  const size_t address = addressOf(frame) + frame.size() - kAddressedHeaderSize - 1;
  return address < registers.size() ? readRegister(static_cast<u32>(address)) : 0;
}

void tAccessory::finish(const tImage& frame) {
  if (frame[0] != kWriteRegisters) return eeprom.finish(frame);
  for (u32 n = kAddressedHeaderSize; n < frame.size(); ++n) {
    const u32 address = addressOf(frame) + n - kAddressedHeaderSize;
    writes.push_back({address, frame[n]});
    if (address >= registers.size()) continue;
    // Stored before the hook runs, because the hook reads the new value back from registers.
    registers[address] = frame[n];
    registerWritten(address);
  }
}

u8 tPoweredAccessory::readRegister(u32 address) {
  if (address == kStatus) return !neverReady && now() >= readyAt_ ? kReady : 0;
  return tAccessory::readRegister(address);
}

void tPoweredAccessory::registerWritten(u32 address) {
  // Switching off sets a time that never comes; switching on again restarts the delay.
  if (address == kPower) readyAt_ = registers[kPower] & bit(0) ? now() + kPowerUpTime : tTime::max();
}

void tPoweredAccessory::becomeBusy() { busyUntil_ = now() + kSwitchingTime; }

u8 tHemlaAccessory::readRegister(u32 address) {
  if (address == kHemlaOutput) return (registers[address] & ~kHemlaBusy) | (isBusy() ? kHemlaBusy : 0);
  return tPoweredAccessory::readRegister(address);
}

void tHemlaAccessory::registerWritten(u32 address) {
  if (address == kHemlaOutput) becomeBusy();
  tPoweredAccessory::registerWritten(address);
}

u8 tMorvikAccessory::readRegister(u32 address) {
  if (address == kMorvikBusy) return isBusy() ? lastCommanded_ : 0;
  return tPoweredAccessory::readRegister(address);
}

void tMorvikAccessory::registerWritten(u32 address) {
  if (address >= kMorvikFirstCommand && address < kMorvikBusy) {
    // A write to register 35 gives mask 8, and a new command replaces the mask of the one before.
    lastCommanded_ = static_cast<u8>(bit(address - kMorvikFirstCommand));
    becomeBusy();
  }
  tPoweredAccessory::registerWritten(address);
}

}  // namespace model
