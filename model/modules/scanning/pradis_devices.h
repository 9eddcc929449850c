#pragma once

#include <map>

#include "model/core/device.h"

// The two serial parts of a Pradis module. Each has one register, whose read side shows it busy after a write. Their
// base is the module's.
namespace model {

class tPradisChannelTable : public tDevice {
 public:
  tPradisChannelTable(tBoard& board, u32 base) : tDevice(board, base) {
    onWrite<u32>(0x140, [this](u32 value) {
      if (busy_.isRunning() || !(value & bit(20))) return;
      busy_.once(busyTime, [this, value] { entries[field(value, 18, 16)] = static_cast<u8>(value); });
    });
    onRead<u32>(0x140, [this] { return busy_.isRunning() ? bit(17) : 0; });
  }

  // By channel.
  std::map<u32, u8> entries;
  // How long each entry keeps the register busy.
  tTime busyTime = 10us;

 private:
  tTimer busy_{schedule()};
};

class tPradisSensor : public tDevice {
 public:
  tPradisSensor(tBoard& board, u32 base) : tDevice(board, base) {
    onWrite<u32>(0x180, [this](u32) { busy_.once(100us, [this] { result_ = field(code, 11, 0); }); });
    onRead<u32>(0x180, [this] { return busy_.isRunning() ? bit(17) : result_ << 4; });
  }

  u32 code = 0x190;

 private:
  u32 result_ = 0;
  tTimer busy_{schedule()};
};

}  // namespace model
