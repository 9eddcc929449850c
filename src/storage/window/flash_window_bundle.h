#pragma once

#include "bus/server/reg_memory.h"
#include "frame/owned.h"
#include "storage/window/flash_controller.h"
#include "storage/window/flash_window.h"

namespace nQelPellam100 {

/// A flash window as the register-access server drives a memory.
class tFlashWindowMemory final : public iRegMemory {
 public:
  explicit tFlashWindowMemory(iDeviceWindow& window) : window_(window) {}

  void flushRange(u32 address, u32 count, u32 force, tStatus2& status) override;
  void flushAll(u32 force, tStatus2& status) override;
  void setBytes(u32 address, const tSequence<u8>& data, tStatus2& status) override;
  void writeBytes(u32 address, const tSequence<u8>& data, u32 force, tStatus2& status) override;
  void getBytes(u32 address, u32 count, tSequence<u8>& data, tStatus2& status) override;
  void readBytes(u32 address, u32 count, tSequence<u8>& data, tStatus2& status) override;
  u32 getSize(tStatus2& status) override;

 private:
  using tRead = void (iDeviceWindow::*)(u64, u64, void*, tStatus&);

  void fetch(tRead read, u32 address, u32 count, tSequence<u8>& data, tStatus2& status);

  iDeviceWindow& window_;
};

/// Owns the three objects that make an EEPROM device a memory: controller, window and adapter.
class tFlashWindowBundle {
 public:
  /// Replaces what it held. After a failure it keeps what was built, good only for teardown.
  void build(iEEPROMDevice& device, u32 size, tStatus2& status);
  void teardown();

  tFlashWindow* getWindow() const { return window_.get(); }
  tFlashWindowMemory* getMemory() const { return memory_.get(); }

 private:
  tOwned<tEEPROMFlashController> controller_;
  tOwned<tFlashWindow> window_;
  tOwned<tFlashWindowMemory> memory_;
};

}  // namespace nQelPellam100
