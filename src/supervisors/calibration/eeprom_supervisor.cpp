/*
 * Offers each control code to the EEPROM command set first and leaves to the base class the codes
 * that the set does not know.
 */
#include "supervisors/calibration/eeprom_supervisor.h"

#include "supervisors/calibration/eeprom_commands.h"

namespace nQelVarnel100 {

tBaseEEPROMSupervisor::tBaseEEPROMSupervisor()
    : tImplements({.actions = kSupportsCommit | kSupportsUncommit,
                   .unknownCode = {kEEPROMCommandSource, 779},
                   .refusal = kBadState}) {}

void tBaseEEPROMSupervisor::onControl(const tControlRequest& request, tStatus2& status) {
  // Tested before the code is looked at, so without a reservation even an unknown code gets
  // kBadPointer.
  if (!primitive()) {
    setTStatus2(status, kBadPointer, {kEEPROMCommandSource, 144});
  } else if (!runEEPROMCommand(*primitive(), request, status)) {
    refuseUnlessSupported(request, status);
  }
}

void tEEPROMSupervisor::unreserve(tStatus2& status) {
  runMerged(status, [&](tStatus2& step) { tImplements::unreserve(step); });
}

}  // namespace nQelVarnel100
