#pragma once

#include <qel/broker/object.h>

namespace nQelRokkel110 {

using namespace nQelLisk100;

/// Something that a primitive asks the framework to do for its task.
class iSoftwareAction : public tImplements<iSoftwareAction> {};

/// Tells the task that a transfer has ended.
class tSoftwareActionForIsDoneEvent final : public tImplements<tSoftwareActionForIsDoneEvent, iSoftwareAction> {};

/// The task's stream of software actions, which supervisors get from the runtime facade. A writer registers for as
/// long as it holds its reservation.
class iSoftwareActionStreamWritable : public tImplements<iSoftwareActionStreamWritable> {
 public:
  virtual void executeSoftwareAction(const iSoftwareAction& action, tStatus2& status) = 0;
  virtual void registerWriter(u32 count, tStatus2& status) = 0;
  virtual void unregisterWriter(u32 count, tStatus2& status) = 0;
};

}  // namespace nQelRokkel110

extern template struct nQelLisk100::tClassWord<nQelRokkel110::iSoftwareAction>;
extern template struct nQelLisk100::tClassWord<nQelRokkel110::tSoftwareActionForIsDoneEvent>;
extern template struct nQelLisk100::tClassWord<nQelRokkel110::iSoftwareActionStreamWritable>;
