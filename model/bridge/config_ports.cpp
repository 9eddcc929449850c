/*
 * Puts the bridge's port registers on plain fields, from which a port's mode and selection are
 * worked out.
 */
#include "model/bridge/config_ports.h"

namespace model {

tConfigPorts::tConfigPorts(tBoard& board) : tDevice(board) {
  onRead<u32>(0x018, [this] { return portCount << 24; });
  readable(0x508, capabilities);
  storage(0x510, select_);
  storage(0x514, modes_);
  // All eight ports get registers, whatever portCount says; those of port 2 start at 0x5A0.
  for (u32 port = 0; port < kMaxPorts; ++port) {
    for (u32 n = 0; n < 4; ++n) storage(0x580 + 16 * port + 4 * n, portRegisters[port][n]);
  }
}

}  // namespace model
