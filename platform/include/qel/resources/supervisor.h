#pragma once

#include <qel/resources/parameter_block.h>
#include <qel/resources/primitive_settings.h>

namespace nQelRokkel100 {

class iPrimitiveSupervisor;

// The task actions, which the framework asks for as control codes.
inline constexpr u32 kActionCommit = 1;
inline constexpr u32 kActionArm = 4100;
inline constexpr u32 kActionStart = 2;
inline constexpr u32 kActionStop = 3;
inline constexpr u32 kActionDisarm = 4101;
inline constexpr u32 kActionUncommit = 4;

/// A task as its supervisors see it. Its address is the task's key in the resource pools.
class iRuntimeFacade {
 public:
  virtual ~iRuntimeFacade() = default;

  /// The task's object that has the given interface, or null.
  virtual tObject* getInterface(tClassID id, tStatus2& status) = 0;

  virtual bool isRunning(tStatus2& status) = 0;

  /// Reports what the task has recorded while running.
  virtual void checkForErrors(tStatus2& status) = 0;
};

/// Finds the other supervisors of the same task.
class iSupervisorLookup {
 public:
  virtual ~iSupervisorLookup() = default;

  /// Null when no supervisor has that identifier.
  virtual iPrimitiveSupervisor* lookupSupervisor(u32 runtimePrimitiveID, tStatus2& status) = 0;
};

/// Owns one primitive on behalf of one task. The framework takes it up through `initialize`, `link`, `reserve`,
/// `connect` and the actions commit, arm and start, and back down in the reverse order.
class iPrimitiveSupervisor : public tImplements<iPrimitiveSupervisor> {
 public:
  /// The settings stay the caller's; the facade outlives the supervisor.
  virtual void initialize(const iPrimitiveSettings& settings, iRuntimeFacade* runtimeFacade, tStatus2& status) = 0;
  virtual void configure(const iPrimitiveSettings& settings, tStatus2& status) = 0;
  virtual void link(iSupervisorLookup& peers, tStatus2& status) = 0;
  virtual void reserve(tStatus2& status) = 0;
  virtual void connect(tStatus2& status) = 0;
  virtual void disconnect(tStatus2& status) = 0;
  virtual void unreserve(tStatus2& status) = 0;
  virtual void unlink(tStatus2& status) = 0;

  /// An action or a code of the supervisor's own. Either block may be null.
  virtual void control(u32 code, iControlParameterBlock* in, iControlParameterBlock* out, tStatus2& status) = 0;

  /// Ends a wait that another thread is in.
  virtual void interrupt(tStatus2& status) = 0;

  /// Undoes the actions that are still in force.
  virtual void unwind(tStatus2& status) = 0;
};

}  // namespace nQelRokkel100

extern template struct nQelLisk100::tClassWord<nQelRokkel100::iPrimitiveSupervisor>;
