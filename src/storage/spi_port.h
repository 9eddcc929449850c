#pragma once

#include "frame/status.h"

namespace nQelPellam100 {

class iRegisterBus;
class tConfigPortHelper;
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

/// The fields of the port's first register in which the parts differ; a claim leaves bits 13:8 at 4, bit 14 at 1 and
/// bits 15, 22, 23 and 31 at 0 for every part.
struct tSPIPortTiming {
  u32 bits7To0;
  u32 bits21To16;
  u32 bits29To24;
};

/// A store's claim on the bridge's SPI port and its memory window, in which each byte access runs one command in the
/// format that the port's registers hold. Nothing reaches the hardware under an error or without the claim.
class tSPIPort {
 public:
  /// A simulated store, which never claims, needs no helper.
  explicit tSPIPort(tConfigPortHelper* helper) : helper_(helper) {}
  tSPIPort(const tSPIPort&) = delete;
  tSPIPort& operator=(const tSPIPort&) = delete;
  ~tSPIPort();

  /// Takes both or neither; the window shows page 0. `source` is the file word for a port that cannot be had.
  void claim(u32 windowSize, const char* source, tStatus2& status);
  /// Gives back the port even if the window will not close.
  void release(tStatus2& status);

  /// The port's registers, in which the store lays out its commands; null, with the error recorded, when the port is
  /// not claimed.
  tZorbelConfigPortSPI* registers(tStatus2& status);

  /// Sets and flushes the first register for a claim.
  void setTiming(const tSPIPortTiming& timing, tStatus2& status);

  void setWindowPage(u32 address, tStatus2& status);
  u8 readWindow(u32 offset, tStatus2& status);
  void writeWindow(u32 offset, u8 value, tStatus2& status);

  /// Asks the part, while window reads are set up to send kOpReadStatus.
  bool isPartBusy(tStatus2& status);

 private:
  bool isUsable(tStatus2& status) const;

  tConfigPortHelper* helper_;
  tZorbelConfigPortSPI* registers_ = nullptr;
  iRegisterBus* window_ = nullptr;
};

}  // namespace nQelPellam100
