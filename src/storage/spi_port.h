#pragma once

#include <initializer_list>

#include "frame/status.h"
#include "registers/bits.h"

namespace nQelPellam100 {

class iRegisterBus;
class tConfigPortHelper;
class tRegister;
class tZorbelConfigPortSPI;

/// The instructions of the serial EEPROM and the flash parts.
enum tSPIOpcode : u8 {
  kOpWriteStatus = 0x01,
  kOpProgram = 0x02,
  kOpRead = 0x03,
  kOpReadStatus = 0x05,
  kOpWriteEnable = 0x06,
  kOpEraseSector = 0x20,
  kOpEnableWriteStatus = 0x50,
  kOpEraseBlock = 0xD8,
};

/// A store's claim on the bridge's SPI port and its memory window, in which each byte access runs one command in the
/// format that the port's registers hold. Nothing reaches the hardware under an error or without the claim.
class tSPIPort {
 public:
  enum tRegisterName { kConfiguration, kReadFormat, kWriteFormat, kOpcodes };

  // Of the two format registers: lengths in bits. A part of length 0 is not sent.
  static constexpr tBits kOpcodeLength{4, 0};
  static constexpr tBits kAddressLength{21, 16};
  static constexpr tBits kDataLength{30, 24};
  // Of the opcode register.
  static constexpr tBits kWriteOpcode{7, 0};
  static constexpr tBits kReadOpcode{23, 16};

  struct tField {
    tBits bits;
    u32 value;
  };

  /// A simulated store, which never claims, needs no helper.
  explicit tSPIPort(tConfigPortHelper* helper) : helper_(helper) {}
  tSPIPort(const tSPIPort&) = delete;
  tSPIPort& operator=(const tSPIPort&) = delete;
  ~tSPIPort();

  /// Takes both or neither; the window shows page 0. `source` is the file word for a port that cannot be had.
  void claim(u32 windowSize, const char* source, tStatus2& status);
  /// Gives back the port even if the window will not close.
  void release(tStatus2& status);

  /// Changes a register's cache; `write` also flushes it.
  void set(tRegisterName name, std::initializer_list<tField> fields, tStatus2& status);
  void write(tRegisterName name, std::initializer_list<tField> fields, tStatus2& status);

  void setWindowPage(u32 address, tStatus2& status);
  u8 readWindow(u32 offset, tStatus2& status);
  void writeWindow(u32 offset, u8 value, tStatus2& status);

  /// Asks the part, while window reads are set up to send kOpReadStatus.
  bool isPartBusy(tStatus2& status);

 private:
  bool isUsable(tStatus2& status) const;
  tRegister& registerOf(tRegisterName name) const;

  tConfigPortHelper* helper_;
  tZorbelConfigPortSPI* registers_ = nullptr;
  iRegisterBus* window_ = nullptr;
};

}  // namespace nQelPellam100
