#pragma once

#include <qel/resources/driver.h>
#include <qel/resources/identifiers.h>

#include <optional>

#include "host/family.h"
#include "model/core/slot.h"
#include "platform/hosted/broker/instance.h"

namespace host {

/// One module in the machine, and the framework's side of its driver. The product must be loaded while it has one.
class tPluggedModule {
 public:
  /// The model must have a family. A simulated module has a node in the device tree, and an empty board.
  explicit tPluggedModule(const tDeviceCaps& caps, bool simulated = false);

  /// Creates the driver by its class name, in place of any earlier one, and attaches it.
  void attach(tStatus2& status);
  void deleteDriver() { driver_.reset(); }
  /// Also asks for the load failure, which an open keeps to itself.
  void open(tStatus2& status);
  /// Whether the self-test ran and passed. False, and no error, when the driver says that this model has none and
  /// the family knows it.
  bool selfTest(tStatus2& status);
  /// Runs whatever the status holds.
  void close(tStatus2& status);

  /// Sends a control code and answers the output block. A block of no bytes is left out.
  std::vector<u8> control(u32 code, tStatus2& status, std::vector<u8> in = {}, std::vector<u8> out = {});

  tGeneralIdentifier identifier(std::string_view name, i32 number = 0) const;
  hosted::tDevice& node() { return slot_ ? slot_->node() : *simulatedNode_; }

  const tDeviceCaps& caps;
  const tFamily& family;
  const bool simulated;
  const tGUID guid;
  model::tBoard board;

 private:
  std::optional<model::tSlot> slot_;
  std::optional<hosted::tDevice> simulatedNode_;
  hosted::tInstance<iDriver> driver_;
};

}  // namespace host
