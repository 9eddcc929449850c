#pragma once

#include "tests/fuzz/device/choices.h"
#include "tests/fuzz/device/valid_tasks.h"

namespace fuzz {

/// Prints a step while an input is replayed with FUZZ_TRACE set.
void trace(const std::string& step, const tStatus2& status = {});

/// The blocks of a control code, each exactly as large as it claims to be.
struct tBlocks {
  explicit tBlocks(tChoices& choices);
  std::string describe() const;

  std::vector<u8> in;
  std::vector<u8> out;
};

/// A task that starts out valid. User mode is hostile, but the framework is not: it keeps the order of link, reserve
/// and connect, and unwinds a task before it disconnects it.
class tHostileTask {
 public:
  explicit tHostileTask(const tRequests& requests);
  ~tHostileTask() { goTo(hosted::tTaskState::kInitialized); }

  void goTo(hosted::tTaskState state);
  /// Edits one supervisor's settings and configures it with them.
  void configure(void (*edit)(host::tSupervisorRequest&, tChoices&), tChoices& choices);
  void control(tChoices& choices);
  /// Reads from or writes to every stream.
  void transfer(u32 count, u32 timeoutMs, u32 bufferSize);
  void interrupt();

 private:
  struct tMember {
    host::tSupervisorRequest request;
    nQelRokkel100::iPrimitiveSupervisor* supervisor;
  };

  hosted::tTask task_;
  std::vector<tMember> members_;
};

}  // namespace fuzz
