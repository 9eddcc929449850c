#pragma once

#include <map>

#include "model/core/device.h"

namespace model {

// The bridge's indirect register interface: a command register names a place and a direction, a data register carries
// the value. The reboot uses it with the ready handshake, configuration I/O port 2 without.
class tSideband : public tDevice {
 public:
  // The place of a register of the device behind configuration I/O port 2.
  static constexpr u32 deviceRegister(u32 number) { return number << 24 | 0x200; }

  explicit tSideband(tBoard& board);

  bool neverReady = false;
  bool readsNeverComplete = false;
  bool neverLocks = false;            // 0x694 does not reach its final value
  std::map<u32, u32> stuckRegisters;  // by place: what a read gives, whatever was written

 private:
  void command(u32 value);
  u32 load(u32 place);

  std::map<u32, u32> registers_;
  u32 command_ = 0;
  u32 data_ = 0;
  u32 emptyCommands_ = 0;  // in a row
  tTimer reading_{schedule()};
  tTimer recovering_{schedule()};
};

}  // namespace model
