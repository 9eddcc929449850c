/*
 * Counts done-event actions and registered writers, and changes a count only while the status
 * holds no error.
 */
#include "platform/hosted/resources/recording_software_actions.h"
#include "platform/hosted/status/report.h"

namespace hosted {

using namespace nQelRokkel110;

void tRecordingSoftwareActions::executeSoftwareAction(const iSoftwareAction& action, tStatus2& status) {
  if (status.isNotFatal() && hosted::checkedCast<tSoftwareActionForIsDoneEvent>(&action, status)) ++isDoneEvents_;
}

void tRecordingSoftwareActions::registerWriter(u32 count, tStatus2& status) {
  // Reported first, so that a refusal with an error code leaves the writer count alone in the next
  // line.
  if (refusal_ != kSuccess) hosted::report(status, refusal_);
  if (status.isNotFatal()) writers_ += count;
}

void tRecordingSoftwareActions::unregisterWriter(u32 count, tStatus2& status) {
  if (count > writers_) hosted::report(status, kBadCount);
  if (status.isNotFatal()) writers_ -= count;
}

}  // namespace hosted
