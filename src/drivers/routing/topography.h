#pragma once

#include "frame/class_instances.h"

#include "drivers/routing/families.h"

namespace nQelVarnel100 {

/// The router's way to a family's topography. An instance has no state of its own, and none on the wire.
class tTopographyBase : public iReferenceCountingTopography {
 public:
  const tTopographyInformation* getTopographyInformation() const override;
  void acquire(i32& status) override;
  void release(i32& status) override;

  void writeExternal(iObjectWriter&, i32&) const override {}
  void readExternal(iObjectReader&, i32&) override {}

 private:
  virtual tRoutingFamily family() const = 0;
};

/// Registered under the name that the family's routing nodes carry, such as "nBrisa::tTopography".
template <tRoutingFamily kFamily>
class tTopography final : public tImplements<tTopography<kFamily>, tTopographyBase> {
 public:
  iCloneable* clone(i32& status) const override { return cloneObject(*this, status); }

 private:
  tRoutingFamily family() const override { return kFamily; }
};

}  // namespace nQelVarnel100
