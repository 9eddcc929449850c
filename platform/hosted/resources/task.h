#pragma once

#include <qel/resources/supervisor.h>
#include <qel/routing/routable_resource.h>
#include "platform/hosted/status/report.h"

#include <atomic>
#include <span>
#include <string_view>
#include <vector>

#include "platform/hosted/broker/instance.h"
#include "platform/hosted/resources/recording_software_actions.h"

namespace hosted {

/// A settings object of the named class, read from its wire form as user mode sends it; null on failure.
tInstance<nQelRokkel100::iPrimitiveSettings> readSettings(std::string_view className, std::span<const u8> bytes,
                                                          tStatus2& status);

enum class tTaskState { kInitialized, kLinked, kReserved, kConnected, kCommitted, kArmed, kStarted };

/// The framework's side of one task: its facade, its supervisor lookup, and the driver that takes the supervisors
/// through the states. Each step up goes to all supervisors in the order in which they were added, each step down in
/// reverse, and an action only to those that support it. One thread drives a task; any may `interrupt` it.
class tTask final : public nQelRokkel100::iRuntimeFacade, public nQelRokkel100::iSupervisorLookup {
 public:
  using tSupervisor = nQelRokkel100::iPrimitiveSupervisor;
  using tSettings = nQelRokkel100::iPrimitiveSettings;

  tTask() = default;
  tTask(const tTask&) = delete;
  tTask& operator=(const tTask&) = delete;

  /// Takes the task down and deletes the supervisors that it created.
  ~tTask() override;

  // Supervisors join before the task is linked, under the runtime primitive identifier of their settings.

  /// Creates a supervisor by its class name and initializes it; null when either fails.
  tSupervisor* add(std::string_view className, const tSettings& settings, tStatus2& status);
  tSupervisor* add(std::string_view className, std::string_view settingsClassName, std::span<const u8> settings,
                   tStatus2& status);

  /// Initializes a supervisor that stays the caller's and outlives the task.
  void add(tSupervisor& supervisor, const tSettings& settings, tStatus2& status);

  /// The same for one that needs no settings, such as a scheduler action's.
  void addPeer(u32 runtimePrimitiveID, tSupervisor& supervisor);

  /// Routes that are set, and made to take effect, before each commit.
  void addRoutes(nQelWendel210::iRoutableResource& routable, std::vector<nQelWendel210::tRoute> routes);

  /// Steps up or down. A step up that fails is taken back, and the task stays in the state before it. The way down
  /// runs to its end whatever fails and whatever the status held.
  void goTo(tTaskState target, tStatus2& status);

  /// Lets each supervisor undo its own actions, which leaves the task connected at most.
  void unwind(tStatus2& status);

  void interrupt(tStatus2& status);

  tTaskState state() const { return state_; }
  tRecordingSoftwareActions& softwareActions() { return softwareActions_; }

  /// Keeps a failure of the running task for `checkForErrors`, until the next start.
  void recordError(i32 code) { error_ = code; }

  nQelLisk100::tObject* getInterface(nQelLisk100::tClassID id, tStatus2& status) override;
  bool isRunning(tStatus2&) override { return state_ == tTaskState::kStarted; }
  void checkForErrors(tStatus2& status) override { hosted::report(status, error_); }
  tSupervisor* lookupSupervisor(u32 runtimePrimitiveID, tStatus2& status) override;

 private:
  struct tMember {
    u32 id;
    tSupervisor* supervisor;
    tInstance<tSupervisor> owned;
  };

  struct tRouting {
    nQelWendel210::iRoutableResource* routable;
    std::vector<nQelWendel210::tRoute> routes;
  };

  void stepUp(tStatus2& status);
  void enter(tTaskState state, tSupervisor& supervisor, tStatus2& status);

  /// Takes the first `count` supervisors out of the state, last to first.
  void leave(tTaskState state, size_t count, tStatus2& status);

  tRecordingSoftwareActions softwareActions_;
  std::vector<tMember> members_;
  std::vector<tRouting> routings_;
  std::atomic<tTaskState> state_ = tTaskState::kInitialized;
  std::atomic<i32> error_ = kSuccess;
};

}  // namespace hosted
