#pragma once

#include "settings/task_settings.h"
#include "storage/eeprom.h"
#include "supervisors/base/reserving_supervisor.h"

namespace nQelVarnel100 {

/// Serves the EEPROM command set for as long as an EEPROM is reserved. Commit and uncommit only move its state.
class tBaseEEPROMSupervisor
    : public tImplements<tBaseEEPROMSupervisor, tReservingSupervisor<tEEPROMSettings, tEEPROM>> {
 public:
  tBaseEEPROMSupervisor();

 private:
  void onControl(const tControlRequest& request, tStatus2& status) override;

  /// There is nothing to undo.
  void onUnwind(tStatus2&) override {}
};

/// Gives one task at a time the EEPROM that its settings name.
class tEEPROMSupervisor final : public tImplements<tEEPROMSupervisor, tBaseEEPROMSupervisor> {
 public:
  /// Gives the EEPROM back even when handed an error.
  void unreserve(tStatus2& status) override;

 private:
  const iResourceIdentifier& resourceIdentifier() const override { return settings().identifier; }
};

}  // namespace nQelVarnel100
