#include "supervisors/reservation/grouped_selector.h"

namespace nQelVarnel100 {
namespace {

constexpr char kSource[] = "tGroupedInterchangeableResourceSelector";

}  // namespace

tGroupedInterchangeableResourceSelector::tGroupedInterchangeableResourceSelector(u32 groupCount, tStatus2& status) {
  if (status.isNotFatal() && !groups_.resize(groupCount)) setStatusCode(status, kMemoryFull);
}

i32 tGroupedInterchangeableResourceSelector::select(const iRuntimeFacade* owner, i32 requestedGroup, tStatus2& status) {
  const i32 group = choose(owner, requestedGroup, status);
  if (status.isFatal()) return kAnyGroup;
  groups_[group].owner = owner;
  ++groups_[group].useCount;
  return group;
}

i32 tGroupedInterchangeableResourceSelector::lookup(const iRuntimeFacade* owner, tStatus2& status) const {
  const i32 group = groupOf(owner);
  if (group == kAnyGroup) setTStatus2(status, kBadSelector, {kSource, 98});
  return group;
}

void tGroupedInterchangeableResourceSelector::release(i32 group, tStatus2& status) {
  if (exists(group) && groups_[group].useCount != 0) {
    --groups_[group].useCount;
  } else {
    setTStatus2(status, kBadSelector, {kSource, 118});
  }
}

i32 tGroupedInterchangeableResourceSelector::groupOf(const iRuntimeFacade* owner) const {
  for (i32 group = 0; exists(group); ++group) {
    if (groups_[group].useCount != 0 && groups_[group].owner == owner) return group;
  }
  return kAnyGroup;
}

i32 tGroupedInterchangeableResourceSelector::choose(const iRuntimeFacade* owner, i32 requestedGroup,
                                                    tStatus2& status) const {
  if (const i32 own = groupOf(owner); own != kAnyGroup) {
    if (requestedGroup != kAnyGroup && requestedGroup != own) setTStatus2(status, kResourceReserved, {kSource, 42});
    return own;
  }
  if (requestedGroup != kAnyGroup) {
    if (!exists(requestedGroup)) {
      setTStatus2(status, kBadSelector, {kSource, __LINE__});
    } else if (groups_[requestedGroup].useCount != 0) {
      setTStatus2(status, kResourceReserved, {kSource, 58});
    }
    return requestedGroup;
  }
  for (i32 group = 0; exists(group); ++group) {
    if (groups_[group].useCount == 0) return group;
  }
  setTStatus2(status, kResourceReserved, {kSource, 84});
  return kAnyGroup;
}

}  // namespace nQelVarnel100
