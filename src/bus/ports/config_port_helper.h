#pragma once

#include <array>
#include <optional>
#include <span>

#include "bus/bridge_window.h"
#include "bus/ports/window_space.h"
#include "frame/kernel_locks.h"
#include "frame/owned.h"
#include "registers/mapped_register_bus.h"

namespace nQelPellam100 {

class tZorbelConfigPort;
class tZorbelConfigPortBitBanging;
class tZorbelConfigPortFPGA;
class tZorbelConfigPortI2C;
class tZorbelConfigPortParallel;
class tZorbelConfigPortSPI;

/// Owns the bridge chip's configuration ports, through which the flash, the I2C devices and the FPGA's configuration
/// pins are reached. One mutex makes each operation indivisible. Claims are not tied to a caller, and what is handed
/// out stays the helper's. An operation whose precondition fails records kBadState.
class tConfigPortHelper {
 public:
  static constexpr u8 kSPIPort = 0;
  static constexpr u8 kFPGAPort = 3;

  // The values of readFPGAStatus that have a known meaning.
  static constexpr u32 kFPGAError = 8;
  static constexpr u32 kFPGADone = 32;

  /// Memory windows are cut from the space below the timing controller's registers.
  tConfigPortHelper(const tBridgeWindow& bridge, u32 controllerOffset, tStatus2& status);
  tConfigPortHelper(const tConfigPortHelper&) = delete;
  tConfigPortHelper& operator=(const tConfigPortHelper&) = delete;
  ~tConfigPortHelper();

  // Each claims a free port that has the capability and puts it in its mode. One I2C port can be open at a time.
  tZorbelConfigPortSPI* openPort0(tStatus2& status);
  tZorbelConfigPortI2C* openI2CPort(u8 port, tStatus2& status);
  tZorbelConfigPortFPGA* openFPGAPort(tStatus2& status);
  /// Refused while the port's window is open. The chip keeps mode and selection.
  void releasePort(u8 port, tStatus2& status);

  /// The memory window of the claimed port 0, of at least `size` bytes: each byte access runs one SPI command. Null
  /// exactly when the status holds an error.
  tMappedRegisterBus* openWindow(u32 size, tStatus2& status);
  void closeWindow(tStatus2& status);
  /// The target's byte offset that shows at the start of the window; a multiple of 256.
  void setWindowPage(u32 page, tStatus2& status);

  // Whole transactions on the open I2C port; `device` is the address byte with the read bit clear. A byte that is not
  // acknowledged gives kHardwareTimeout and ends the transaction there, without a stop.
  void i2cWrite(u8 port, u8 device, u8 deviceRegister, u8 value, tStatus2& status);
  u8 i2cRead(u8 port, u8 device, u8 deviceRegister, tStatus2& status);
  /// The first byte received is the high one.
  u16 i2cRead16(u8 port, u8 device, u8 deviceRegister, tStatus2& status);

  /// Announces how many bytes will follow and waits until the engine takes them.
  void beginFPGAConfiguration(u32 byteCount, tStatus2& status);
  void writeFPGAWord(u32 word, tStatus2& status);
  /// Stops with kFirmwareFault when the engine reports an error.
  void writeFPGAImage(std::span<const u8> image, tStatus2& status);
  /// Takes no lock and needs no claim.
  u32 readFPGAStatus(tStatus2& status);

 private:
  /// The block's mode and capability registers describe no more than this.
  static constexpr u8 kMaxPorts = 8;

  /// The maps of all modes lie over the port's same four registers.
  struct tPort {
    bool claimed = false;
    tOwned<tMappedRegisterBus> bus;
    tOwned<tZorbelConfigPortBitBanging> bitBanging;
    tOwned<tZorbelConfigPortSPI> spi;
    tOwned<tZorbelConfigPortParallel> parallel;
    tOwned<tZorbelConfigPortI2C> i2c;
    tOwned<tZorbelConfigPortFPGA> fpga;
  };

  struct tMode;

  void createPort(u8 number, tStatus2& status);
  bool isClaimed(u8 port) const { return port < portCount_ && ports_[port].claimed; }
  bool enterMode(u8 port, const tMode& mode, tStatus2& status);
  bool finishClaim(u8 port, tStatus2& status);

  u16 i2cReadBytes(u8 port, u8 device, u8 deviceRegister, u32 count, tStatus2& status);
  void i2cSendByte(u8 byte, u32 framing, tStatus2& status);
  u8 i2cReceiveByte(u32 framing, tStatus2& status);
  void i2cWaitForAcknowledge(tStatus2& status);
  void i2cWaitWhileBusy(tStatus2& status);

  const tBridgeWindow& bridge_;
  std::optional<std::array<u32, 4>> savedPort0Registers_;
  tWindowSpace windowSpace_;
  tOwned<tMappedRegisterBus> blockBus_;
  tOwned<tZorbelConfigPort> block_;
  u8 portCount_ = 0;
  std::array<tPort, kMaxPorts> ports_;
  std::optional<u8> i2cPort_;
  std::optional<u8> fpgaPort_;
  tOwned<tMappedRegisterBus> window_;
  tKernelMutex mutex_;
};

}  // namespace nQelPellam100
