/*
 * Drives one channel group through command words to its control register. commit sends the
 * switches and the mode, arm acknowledges and enables, and uncommit parks the group with its
 * switches off. Interrupts are recognised by a status bit that depends on the group number.
 */
#include "primitives/channels/scanning/brisa_group_module.h"

#include "regmaps/modules/scanned/brisa_set.h"

namespace nQelPellam100 {
namespace {

// Shifted right by the group number, so group 3 has 0x1000.
constexpr u16 kFirstGroupInterrupt = 0x8000;

// The control register.
constexpr u32 kSwitchAOn = 1 << 0;
constexpr u32 kSwitchAOff = 1 << 1;
constexpr u32 kSwitchBOn = 1 << 2;
constexpr u32 kSwitchBOff = 1 << 3;
constexpr tBits kEnable{4};
constexpr u32 kModeOne = 1 << 8;  // modes 2 and 3 follow
constexpr u32 kNoMode = 1 << 11;
constexpr u32 kAcknowledge = 1 << 16;
constexpr u32 kPark = 1 << 17;

constexpr i32 kLastMode = 3;

/// An even value other than 0 leaves the switch as it is.
constexpr u32 switchCommand(u32 value, u32 on, u32 off) { return value == 0 ? off : (value & 1) != 0 ? on : 0; }

// Modes 1, 2 and 3 give bits 8, 9 and 10; anything else becomes the command for no mode.
constexpr u32 modeCommand(i32 mode) { return mode >= 1 && mode <= kLastMode ? kModeOne << (mode - 1) : kNoMode; }

}  // namespace

tBrisaChannelInterfaceModule::tBrisaChannelInterfaceModule(tBrisaModuleRegMaps& maps, u32 group, tStatus2& status)
    : control_(maps.groupControl.at(group, status)),
      firstReading_(maps.reg300Array.at(group, status)),
      secondReading_(maps.reg304Array.at(group, status)),
      interruptMask_(kFirstGroupInterrupt >> group) {}

void tBrisaChannelInterfaceModule::commit(tStatus2& status) {
  // With switchA 1, switchB 0 and mode 2 the word is 0x209.
  control_.writeRegister(switchCommand(settings_.switchA, kSwitchAOn, kSwitchAOff) |
                             switchCommand(settings_.switchB, kSwitchBOn, kSwitchBOff) | modeCommand(settings_.mode),
                         status);
}

void tBrisaChannelInterfaceModule::arm(tStatus2& status) {
  if (settings_.armEnable == 0) return;
  // The acknowledge goes first, so what is still pending is cleared before the group is enabled.
  control_.writeRegister(kAcknowledge, status);
  control_.writeBits(kEnable, 1, status);
}

// The bit has left the cache since arm, so this normally writes nothing.
void tBrisaChannelInterfaceModule::disarm(tStatus2& status) { control_.writeBits(kEnable, 0, status); }

void tBrisaChannelInterfaceModule::uncommit(tStatus2& status) {
  control_.writeRegister(kAcknowledge | kPark | kNoMode | kSwitchBOff | kSwitchAOff, status);
}

u32 tBrisaChannelInterfaceModule::handleInterrupt(const u16* statusWords, tStatus2& status) {
  // A return of 0 means that the interrupt was not this group's, and nothing is acknowledged.
  if (status.isFatal() || (*statusWords & interruptMask_) == 0) return 0;
  control_.writeRegister(kAcknowledge, status);
  return 1;
}

u16 tBrisaChannelInterfaceModule::readCalibration(tStatus2& status) {
  // The order matters: this register has to be read before the acknowledge and the other one after
  // it. The two are then merged bit by bit, so 0x0012 and 0x3400 give 0x3412.
  const u64 before = secondReading_.readRegister(status);
  control_.writeRegister(kAcknowledge, status);
  return static_cast<u16>(before | firstReading_.readRegister(status));
}

}  // namespace nQelPellam100
