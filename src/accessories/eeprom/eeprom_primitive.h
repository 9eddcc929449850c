#pragma once

#include "accessories/link/communicator.h"

namespace nQelPellam100 {

/// The memory in which an accessory keeps its identity and its scaling.
class iAccEEPROM {
 public:
  virtual ~iAccEEPROM() = default;
  virtual void read(tBytes bytes, u32 address, tStatus2& status) = 0;
  virtual void write(tConstBytes bytes, u32 address, tStatus2& status) = 0;
  virtual void setWriteProtect(bool protect, tStatus2& status) = 0;
  virtual bool isWriteProtected(tStatus2& status) = 0;
};

/// Speaks the serial EEPROM's commands over the accessory link.
class tAccEEPROMPrimitive final : public iAccEEPROM {
 public:
  explicit tAccEEPROMPrimitive(iAccCommunicator& communicator) : communicator_(communicator) {}

  void read(tBytes bytes, u32 address, tStatus2& status) override;
  /// Page by page, then read back: kStorageCorrupt when the EEPROM holds something else.
  void write(tConstBytes bytes, u32 address, tStatus2& status) override;
  void setWriteProtect(bool protect, tStatus2& status) override;
  bool isWriteProtected(tStatus2& status) override;

 private:
  u8 readStatusRegister(tStatus2& status);
  void enableWrite(tStatus2& status);
  void waitWhileBusy(tStatus2& status);

  iAccCommunicator& communicator_;
};

}  // namespace nQelPellam100
