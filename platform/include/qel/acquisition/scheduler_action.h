#pragma once

#include <qel/resources/supervisor.h>

namespace nQelGastor100 {

/// Where a primitive sends the hardware events that a task has asked to hear of.
class iSchedulerAction {
 public:
  virtual ~iSchedulerAction() = default;

  /// Called on the interrupt path with the number of events so far, which is only valid during the call.
  virtual void notify(const u64* count, u32 flags) = 0;

  /// No more events will come.
  virtual void stop() = 0;

  /// Events start, or start again from the first.
  virtual void start() = 0;
};

class iSchedulerActionSupervisor
    : public nQelLisk100::tImplements<iSchedulerActionSupervisor, nQelRokkel100::iPrimitiveSupervisor> {
 public:
  /// The action stays the supervisor's.
  virtual iSchedulerAction* getSchedulerAction(tStatus2& status) = 0;
};

}  // namespace nQelGastor100

extern template struct nQelLisk100::tClassWord<nQelGastor100::iSchedulerActionSupervisor>;
