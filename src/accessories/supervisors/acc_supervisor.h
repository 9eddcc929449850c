#pragma once

#include "accessories/accessory_manager.h"
#include "settings/accessory_settings.h"
#include "supervisors/base/reserving_supervisor.h"

namespace nQelVarnel100 {

/// Answers a u32: 1 when an accessory event has come since the commit or the last such question.
inline constexpr u32 kControlQueryAccessoryChanged = 802;

/// Ties a task to the accessory that it was configured for: it checks the scaling at commit, and leaves the expected
/// image with the manager for the checking thread.
class tAccSupervisor final : public tImplements<tAccSupervisor, tReservingSupervisor<tAccSettings, tAccessoryManager>> {
 public:
  tAccSupervisor();

 private:
  const iResourceIdentifier& resourceIdentifier() const override { return settings().identifier; }
  void applySettings(tAccessoryManager& manager, tStatus2& status) override;
  void onControl(const tControlRequest& request, tStatus2& status) override;

  void commit(const tControlRequest& request, tStatus2& status);
  void queryChanged(const tControlRequest& request, tStatus2& status);

  i32 lastChangeCount_ = 0;
};

}  // namespace nQelVarnel100
