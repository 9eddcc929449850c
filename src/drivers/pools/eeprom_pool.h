#pragma once

#include "supervisors/reservation/primitive_pool.h"

namespace nQelPellam100 {
class tEEPROM;
}

namespace nQelVarnel100 {

/// One task at a time; a release always frees.
class tEEPROMAccessReservationStrategy final : public iReservationStrategy {
 public:
  bool reserve(iResourceIdentifier* identifier, tStatus2& status) override;
  void release(iResourceIdentifier*, tStatus2&) override { held_ = false; }

 private:
  bool held_ = false;
};

/// The pool of a module's EEPROM. It never counts as reserved, even while a task holds it.
class tEEPROMResourcePool final : public tImplements<tEEPROMResourcePool, tPrimitivePool<tEEPROM>> {
 public:
  explicit tEEPROMResourcePool(tEEPROM* eeprom) : tImplements(eeprom) {}

  bool reserve(iResourceIdentifier* identifier, tStatus2& status) override {
    return strategy_.reserve(identifier, status);
  }
  void release(iResourceIdentifier* identifier, tStatus2& status) override { strategy_.release(identifier, status); }
  u32 getReservationState(tStatus2&) override { return 0; }

 private:
  tEEPROMAccessReservationStrategy strategy_;
};

}  // namespace nQelVarnel100
