#pragma once

#include <initializer_list>
#include <optional>

#include "frame/caps/caps_list.h"
#include "model/modules/scanning/channel_interface.h"
#include "model/recipes/scanning_module.h"
#include "regmaps/controller/krx_endpoint_reg_map.h"
#include "settings/records/channel_interface_data.h"
#include "tests/support/bus_fixture.h"

namespace nQelPellam100 {

/// A scan-list entry that every scanning module accepts: 10 V, with codes of 0 throughout.
inline tChannelInterfaceEntry scanEntry(u8 channel) {
  return {.channel = channel, .channelConfiguration = 1, .range = {{-10, 0, kUnitVolts}, {10, 0, kUnitVolts}}};
}

template <class T>
tSequence<T> sequenceOf(std::initializer_list<T> values) {
  tSequence<T> sequence;
  sequence.assign(values);
  return sequence;
}

/// An opened scanning module with its register maps and its channel primitive, whose interrupts are delivered.
template <class tMaps, class tPrimitive>
class tScanningRig : public tBusRig {
 public:
  static constexpr u32 kModule = model::kScanningModuleBase;
  static constexpr u32 kStatusWord = 24;

  explicit tScanningRig(const model::tScanningModule& module) {
    model::addScanningModule(board, module);
    caps = tCapsList::findCaps(deviceIDOf(module.identity.identification >> 16), status);
    startInterruptDelivery(addMap<tKrxEndpointRegMap>(kModule), kStatusWord, status);
    maps = &addMap<tMaps>(kModule);
    channels = build(status);
    proxy->addHandler(channels.get(), kStatusWord, status);
    attachInterrupts();
    EXPECT_EQ(status.getCode(), kSuccess);
    board.clearRecord();
  }
  ~tScanningRig() { detachInterrupts(); }

  /// Another primitive on the same maps, which gets no interrupts.
  tOwned<tPrimitive> build(tStatus2& result, bool simulated = false) {
    if constexpr (std::is_constructible_v<tPrimitive, tMaps&, tAI&, const tDeviceCaps*, bool, tStatus2&>) {
      return make<tPrimitive>(result, *maps, *bus->getAI(status), caps, simulated, result);
    } else {
      return make<tPrimitive>(result, *maps, *bus->getTriggers(status), caps, simulated, result);
    }
  }

  /// The writes to the module's own registers since the last call, with offsets from its base.
  model::tAccesses takeWrites() {
    const model::tAccesses writes = board.writes({kModule, 0x1000});
    board.clearRecord();
    return writes;
  }

  model::tChannelInterface& frontEnd() { return board.get<model::tChannelInterface>(); }

  const tDeviceCaps* caps = nullptr;
  tMaps* maps = nullptr;
  tOwned<tPrimitive> channels;
};

}  // namespace nQelPellam100
