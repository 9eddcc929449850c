#pragma once

#include <qel/resources/software_action.h>

#include <atomic>

#include "platform/hosted/broker/instances.h"

namespace hosted {

/// A task's stream of software actions that counts what it is told.
class tRecordingSoftwareActions final : public nQelRokkel110::iSoftwareActionStreamWritable {
 public:
  void executeSoftwareAction(const nQelRokkel110::iSoftwareAction& action, tStatus2& status) override;
  void registerWriter(u32 count, tStatus2& status) override;

  /// Withdrawing more writers than are registered is kBadCount.
  void unregisterWriter(u32 count, tStatus2& status) override;

  /// Registrations from now on fail with that code; kSuccess takes them again.
  void refuseWriters(i32 code) { refusal_ = code; }

  u32 writers() const { return writers_; }
  u32 isDoneEvents() const { return isDoneEvents_; }

 private:
  std::atomic<u32> writers_ = 0;
  std::atomic<u32> isDoneEvents_ = 0;
  std::atomic<i32> refusal_ = 0;
};

}  // namespace hosted
