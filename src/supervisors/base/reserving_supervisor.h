#pragma once

#include "supervisors/base/supervisor.h"
#include "supervisors/reservation/singular_reserver.h"

namespace nQelVarnel100 {

/// A supervisor of one primitive from the resource pool. The primitive gets the settings as soon as both exist, and a
/// primitive that refuses them at `reserve` is given back. A subclass that overrides one of the three `on...` hooks
/// below calls it too.
template <class tSettings, class tPrimitive, class tInterface = iPrimitiveSupervisor>
class tReservingSupervisor : public tSupervisor<tSettings, tInterface> {
 public:
  using tSupervisor<tSettings, tInterface>::tSupervisor;

 protected:
  /// What to reserve, with its next identifier if it has one. Asked at each `reserve`.
  virtual const iResourceIdentifier& resourceIdentifier() const = 0;

  /// Hands the stored settings to the primitive.
  virtual void applySettings(tPrimitive&, tStatus2&) {}

  /// What else the task needs: reserved right after the primitive, all or nothing, and given back right before it.
  virtual void reserveCompanions(tStatus2&) {}
  virtual void releaseCompanions(tStatus2&) {}

  void onConfigure(tStatus2& status) override {
    if (primitive() && status.isNotFatal()) applySettings(*primitive(), status);
  }

  void onReserve(tStatus2& status) override {
    reserver_.aim(resourceIdentifier(), this->runtimeFacade());
    reserver_.reserve(status);
    if (status.isFatal()) return;
    reserveCompanions(status);
    if (status.isFatal()) return releasePrimitive(status);
    applySettings(*primitive(), status);
    if (status.isFatal()) release(status);
  }

  void onUnreserve(tStatus2& status) override { release(status); }

  /// Null while nothing is reserved.
  tPrimitive* primitive() const { return reserver_.getPrimitive(); }

  /// Gives the primitive back whatever the status holds.
  void release(tStatus2& status) {
    if (primitive()) runMerged(status, [&](tStatus2& step) { releaseCompanions(step); });
    releasePrimitive(status);
  }

 private:
  void releasePrimitive(tStatus2& status) {
    runMerged(status, [&](tStatus2& step) { reserver_.unreserve(step); });
  }

  tSingularReserver<tPrimitive> reserver_;
};

}  // namespace nQelVarnel100
