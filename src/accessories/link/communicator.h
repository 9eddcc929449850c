#pragma once

#include <initializer_list>

#include "frame/sync.h"
#include "storage/eeprom_device.h"

namespace nQelPellam100 {

class tAccChangeDetectionPrimitive;
class tBrdServices;

/// The serial link to an accessory. Each transfer is one frame: a command byte, the low 16 bits of an address if it
/// has one, high byte first, and the data. An absent accessory fails no transfer.
class iAccCommunicator {
 public:
  virtual ~iAccCommunicator() = default;
  virtual void readBytes(u8 command, u32 address, tBytes bytes, tStatus2& status) = 0;
  virtual void readBytesNoAddress(u8 command, tBytes bytes, tStatus2& status) = 0;
  virtual void writeBytes(u8 command, u32 address, tConstBytes bytes, tStatus2& status) = 0;
  virtual void writeBytesNoAddress(u8 command, tConstBytes bytes, tStatus2& status) = 0;
  virtual void writeRegisters(u32 address, tConstBytes bytes, tStatus2& status) = 0;
  virtual void readRegisters(u32 address, tBytes bytes, tStatus2& status) = 0;
  /// Whether an accessory is plugged in; false under an error.
  virtual bool readLineStatus(tStatus2& status) = 0;
};

/// Drives the link through the board-services block, for one user at a time. The detection line runs over the same
/// wires, so it is masked during a frame.
class tAccCommunicatorPrimitive final : public iAccCommunicator {
 public:
  tAccCommunicatorPrimitive(tBrdServices& boardServices, tAccChangeDetectionPrimitive& changeDetection,
                            tStatus2& status);
  tAccCommunicatorPrimitive(const tAccCommunicatorPrimitive&) = delete;
  tAccCommunicatorPrimitive& operator=(const tAccCommunicatorPrimitive&) = delete;
  ~tAccCommunicatorPrimitive() override;

  void readBytes(u8 command, u32 address, tBytes bytes, tStatus2& status) override;
  void readBytesNoAddress(u8 command, tBytes bytes, tStatus2& status) override;
  void writeBytes(u8 command, u32 address, tConstBytes bytes, tStatus2& status) override;
  void writeBytesNoAddress(u8 command, tConstBytes bytes, tStatus2& status) override;
  void writeRegisters(u32 address, tConstBytes bytes, tStatus2& status) override;
  void readRegisters(u32 address, tBytes bytes, tStatus2& status) override;
  bool readLineStatus(tStatus2& status) override;

 private:
  void initializePort(tStatus2& status) { configurePort(true, status); }
  void shutdownPort(tStatus2& status) { configurePort(false, status); }
  void configurePort(bool on, tStatus2& status);

  void transact(std::initializer_list<u8> header, tConstBytes out, tBytes in, tStatus2& status);
  void beginTransfer(tStatus2& status) { driveStop(false, status); }
  void endTransfer(tStatus2& status) { driveStop(true, status); }
  void driveStop(bool level, tStatus2& status);
  void sendBytes(tConstBytes bytes, tStatus2& status);
  void receiveBytes(tBytes bytes, tStatus2& status);
  void sendByte(u8 byte, tStatus2& status);
  u8 receiveByte(tStatus2& status);
  void waitByteDone(tStatus2& status);

  tBrdServices& boardServices_;
  tAccChangeDetectionPrimitive& changeDetection_;
  tMutex lock_;
};

}  // namespace nQelPellam100
