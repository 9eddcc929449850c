#pragma once

#include <qel/broker/guid.h>
#include "primitives/routing/routable.h"

#include "frame/status.h"

// The routables whose signals are field identifiers of a register map: a route is one write of that field.
namespace nQelPellam100 {

class tCounter;
class tRegister;
class tResampTEsSharedResourcesRegMap;
class tTriggers;

class tCounterRoutable final : public tRoutable {
 public:
  explicit tCounterRoutable(tCounter& counter) : counter_(counter) {}

  void route(u32 signal, u32 value, tStatus2& status) override;
  u32 readRegister(tStatus2& status) override;

 private:
  tCounter& counter_;
};

/// Lets a driver keep the router away from some registers while the router sets its defaults.
class tRoutableRegistrarBase {
 public:
  explicit tRoutableRegistrarBase(const tGUID& device) : device_(device) {}
  virtual ~tRoutableRegistrarBase() = default;

  void enableTerminalFilter() { filterEnabled_ = true; }
  void disableTerminalFilter() { filterEnabled_ = false; }
  virtual bool isClaimedByFilter(u32 /*registerOffset*/) const { return false; }

  const tGUID& getDeviceGUID() const { return device_; }

 protected:
  bool isFiltered(u32 registerOffset) const { return filterEnabled_ && isClaimedByFilter(registerOffset); }

 private:
  tGUID device_;
  bool filterEnabled_ = false;
};

/// The trigger block. Its filter claims the registers of the sixteen output lines and their directions.
class tTriggersRoutable : public tRoutable, public tRoutableRegistrarBase {
 public:
  tTriggersRoutable(tTriggers& triggers, const tGUID& device) : tRoutableRegistrarBase(device), triggers_(triggers) {}

  /// For the families whose board cannot make the one route that is then refused with kRouteForbidden.
  void refuseForbiddenRoute() { refusesForbiddenRoute_ = true; }

  /// A route that the filter claims is skipped, without an error.
  void route(u32 signal, u32 value, tStatus2& status) override;
  u32 readRegister(tStatus2& status) override;
  bool isClaimedByFilter(u32 registerOffset) const override;

 private:
  tTriggers& triggers_;
  bool refusesForbiddenRoute_ = false;
};

/// Also claims register 0xCE, which its drivers program themselves.
class tFilteredTriggersRoutable : public tTriggersRoutable {
 public:
  using tTriggersRoutable::tTriggersRoutable;

  bool isClaimedByFilter(u32 registerOffset) const override;
};

/// Mirrors two routes into bits 0 and 1 of a register of the module FPGA, which is set before such a route is made
/// and cleared after it is gone.
class tEskarelTriggersRoutable final : public tFilteredTriggersRoutable {
 public:
  tEskarelTriggersRoutable(tTriggers& triggers, const tGUID& device, tRegister& mirror)
      : tFilteredTriggersRoutable(triggers, device), mirror_(mirror) {}

  void route(u32 signal, u32 value, tStatus2& status) override;

 private:
  void writeMirror(u32 signal, u32 value, tStatus2& status);

  tRegister& mirror_;
};

/// The route selectors that a module's resampling timing engines share. Its filter claims nothing.
class tResampTEsSharedResourcesRoutable final : public tRoutable, public tRoutableRegistrarBase {
 public:
  tResampTEsSharedResourcesRoutable(tResampTEsSharedResourcesRegMap& shared, const tGUID& device)
      : tRoutableRegistrarBase(device), shared_(shared) {}

  void route(u32 signal, u32 value, tStatus2& status) override;
  u32 readRegister(tStatus2& status) override;

 private:
  tResampTEsSharedResourcesRegMap& shared_;
};

}  // namespace nQelPellam100
