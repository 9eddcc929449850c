/*
 * Looks up the task's software action stream, then registers with it, withdraws from it and posts
 * the done event through it. Call find first, as the other methods work on the pointer it stores.
 */
#include "supervisors/transfer/software_action_writer.h"
#include "frame/class_instances.h"

#include <utility>

namespace nQelVarnel100 {

constexpr char kSource[] = "tSoftwareActionWriter";

void tSoftwareActionWriter::find(iRuntimeFacade* runtimeFacade, tStatus2& status) {
  if (status.isFatal()) return;
  constexpr tClassID kStream = classIDOf<iSoftwareActionStreamWritable>();
  tObject* const found = runtimeFacade != nullptr ? runtimeFacade->getInterface(kStream, status) : nullptr;
  stream_ = checkedCast<iSoftwareActionStreamWritable>(found, status);
}

void tSoftwareActionWriter::join(tStatus2& status) {
  if (stream_ == nullptr) setTStatus2(status, kBadPointer, {kSource, __LINE__});
  // Stops for an earlier error as well as for the missing stream.
  if (status.isFatal()) return;
  stream_->registerWriter(1, status);
  joined_ = status.isNotFatal();
}

void tSoftwareActionWriter::leave(tStatus2& status) {
  // Clearing the flag first makes a second call do nothing, as does one without a successful join.
  if (std::exchange(joined_, false)) runMerged(status, [&](tStatus2& step) { stream_->unregisterWriter(1, step); });
}

void tSoftwareActionWriter::postIsDone(const tOrigin& origin, tStatus2& status) const {
  if (stream_ == nullptr) setTStatus2(status, kBadPointer, origin);
  if (status.isNotFatal()) stream_->executeSoftwareAction(tSoftwareActionForIsDoneEvent(), status);
}

}  // namespace nQelVarnel100
