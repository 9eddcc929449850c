#pragma once

#include <qel/resources/software_action.h>
#include <qel/resources/supervisor.h>

#include "frame/status.h"

namespace nQelVarnel100 {

/// A transfer supervisor's place among the writers of its task's software actions.
class tSoftwareActionWriter {
 public:
  /// kBadCast when the task has no such stream.
  void find(iRuntimeFacade* runtimeFacade, tStatus2& status);
  /// Null before `find`.
  iSoftwareActionStreamWritable* getStream() const { return stream_; }

  /// kBadPointer without a stream.
  void join(tStatus2& status);
  /// Withdraws a registration that took place, whatever the status holds.
  void leave(tStatus2& status);

  /// Tells the task that the transfer has ended; kBadPointer, from that origin, without a stream.
  void postIsDone(const tOrigin& origin, tStatus2& status) const;

 private:
  iSoftwareActionStreamWritable* stream_ = nullptr;
  bool joined_ = false;
};

}  // namespace nQelVarnel100
