#pragma once

#include <qel/broker/guid.h>
#include <qel/hrt/device.h>
#include <qel/resources/parameter_block.h>

namespace nQelRokkel100 {

/// Drives one device. The framework creates it by class name, attaches it once, and from then on only controls it.
class iDriver : public tImplements<iDriver> {
 public:
  /// The handle finds the device's node in the device tree.
  virtual void attach(const tGUID& deviceGUID, tDeviceHandle deviceHandle, tStatus2& status) = 0;

  /// Either block may be null.
  virtual void control(u32 code, iControlParameterBlock* in, iControlParameterBlock* out, tStatus2& status) = 0;
};

}  // namespace nQelRokkel100

extern template struct nQelLisk100::tClassWord<nQelRokkel100::iDriver>;
