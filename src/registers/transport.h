#pragma once

#include "registers/register_bus.h"
#include "registers/register_link.h"

namespace nQelPellam100 {

/// How a map reaches its hardware: a window or a link, neither of them owned. Widths are in bits.
class tTransport {
 public:
  tTransport(iRegisterBus& bus) : bus_(&bus) {}
  tTransport(iRegisterLink& link) : link_(&link) {}

  /// Null for a link.
  iRegisterBus* getBus() const { return bus_; }

  /// Where the register lies in memory; null unless the transport is a plain mapped window.
  u8* getMappedAddress(u32 address) const;

  u64 read(u32 address, u32 width, tStatus2& status) const;
  void write(u32 address, u32 width, u64 value, tStatus2& status) const;

  /// A link posts no writes, and answers 0 without a transfer.
  u32 readStatusRegister(tStatus2& status) const;

 private:
  iRegisterBus* bus_ = nullptr;
  iRegisterLink* link_ = nullptr;
};

}  // namespace nQelPellam100
