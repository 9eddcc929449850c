#pragma once

#include "frame/sequence.h"

namespace nQelRokkel100 {
class iRuntimeFacade;
}

namespace nQelVarnel100 {

/// Keeps a task on one copy of a device's resources (one timing engine, say) and other tasks off it. The pools that
/// share a selector number their copies alike.
class tGroupedInterchangeableResourceSelector {
 public:
  /// As a request: the task's own group, or else the lowest free one. As an answer: none.
  static constexpr i32 kAnyGroup = -1;

  tGroupedInterchangeableResourceSelector(u32 groupCount, tStatus2& status);

  /// Counts one use of the group that it answers.
  i32 select(const iRuntimeFacade* owner, i32 requestedGroup, tStatus2& status);

  // These two run whatever the status holds.
  i32 lookup(const iRuntimeFacade* owner, tStatus2& status) const;
  void release(i32 group, tStatus2& status);

 private:
  struct tGroup {
    const iRuntimeFacade* owner = nullptr;
    u32 useCount = 0;  // 0: free, whatever the owner says
  };

  i32 groupOf(const iRuntimeFacade* owner) const;
  i32 choose(const iRuntimeFacade* owner, i32 requestedGroup, tStatus2& status) const;
  bool exists(i32 group) const { return group >= 0 && static_cast<size_t>(group) < groups_.size(); }

  tSequence<tGroup> groups_;
};

}  // namespace nQelVarnel100
