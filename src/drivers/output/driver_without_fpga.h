#pragma once

#include "drivers/base/driver.h"

namespace nQelVarnel100 {

/// The base for a module that is only the bridge chip and the timing controller. It has no versions to tell, and
/// refuses a reset with reboot before anything is closed.
class tDriverWithoutFPGA : public tPXIe_VXDriver {
 protected:
  /// Where a family records those refusals.
  struct tRefusals {
    const char* source;
    u32 oldestCompatibleVersion;
    u32 version;
    u32 minimumVersion;
    u32 reboot;
  };

  explicit tDriverWithoutFPGA(const tRefusals& refusals) : refusals_(refusals) {}

 private:
  u32 getFPGAOldestCompatibleVersion(tStatus2& status) override {
    return refuse(refusals_.oldestCompatibleVersion, status);
  }
  u32 getFPGAVersion(tStatus2& status) override { return refuse(refusals_.version, status); }
  u32 getMinimumFPGAVersion(tStatus2& status) override { return refuse(refusals_.minimumVersion, status); }
  void prepareForReboot(tStatus2& status) override { refuse(refusals_.reboot, status); }

  u32 refuse(u32 line, tStatus2& status) const {
    setTStatus2(status, kNotSupported, {refusals_.source, line});
    return 0;
  }

  const tRefusals refusals_;
};

}  // namespace nQelVarnel100
