#pragma once

#include "registers/register_link.h"

namespace nQelPellam100 {

class iAccCommunicator;
class tRegister;

/// What an accessory's register map is built on. A simulated link, or one without a communicator, reads 0 and writes
/// nothing.
struct tAccessoryLink final : iRegisterLink {
  tAccessoryLink(iAccCommunicator* communicator, bool simulated) : communicator(communicator), simulated(simulated) {}

  u8 readRegister(u32 address, tStatus2& status) override;
  void writeRegister(u32 address, u8 value, tStatus2& status) override;

  iAccCommunicator* communicator;  // not owned
  bool simulated;
};

// One transfer each, whose failure is the caller's.
u8 readAccessoryRegister(const tAccessoryLink& link, u32 address, tStatus2& status);
void writeAccessoryRegister(const tAccessoryLink& link, u32 address, u8 value, tStatus2& status);

/// Refreshes a register that is also written. A failed transfer keeps the cache, on which the next write builds.
/// True when the status is free of errors.
bool tryRefresh(tRegister& target, tStatus2& status);

}  // namespace nQelPellam100
