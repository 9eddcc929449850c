#pragma once

#include <qel/krx9/resources.h>

#include "frame/status.h"

namespace nQelRokkel100 {
class iRuntimeFacade;
}

namespace nQelVarnel100 {

/// Holds an engine's kernel transfer and stream-circuit window for a task, from the resource library's request to its
/// release and whatever the task's state. A resource is chosen by the name in a `tGeneralIdentifier`.
class tConcierge {
 public:
  /// The file word of the supervisor that it serves.
  explicit tConcierge(const char* source) : source_(source) {}

  /// kResourceReserved when one of that name is held already.
  void reserve(const iResourceIdentifier& identifier, iRuntimeFacade* task, tStatus2& status);
  // kResourceNotReserved when none of that name is held.
  iResourcePool* get(const iResourceIdentifier& identifier, tStatus2& status);
  void release(const iResourceIdentifier& identifier, iRuntimeFacade* task, tStatus2& status);

 private:
  struct tHeld {
    u32 releaseLine;
    u32 getLine;
    tGeneralIdentifier identifier = {};
    iResourcePool* resource = nullptr;
  };

  /// Null exactly when the status ends up holding an error; an unknown name is `refusal`, from `line`.
  tHeld* find(const iResourceIdentifier& identifier, i32 refusal, u32 line, tStatus2& status);

  const char* const source_;
  tHeld kernelTransfer_{.releaseLine = 185, .getLine = 222};
  tHeld mappedIO_{.releaseLine = 195, .getLine = 230};
};

}  // namespace nQelVarnel100
