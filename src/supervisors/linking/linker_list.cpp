#include "supervisors/linking/linker_list.h"

#include "frame/rollback.h"

namespace nQelBaskel100 {

void tLinkerList::append(iLinker& member, tStatus2& status) {
  if (status.isNotFatal() && !members_.append(&member)) setStatusCode(status, kMemoryFull);
}

void tLinkerList::link(iSupervisorLookup& peers, tStatus2& status) {
  const auto linkOne = [&](iLinker* member, tStatus2& step) { member->link(peers, step); };
  forwardWithRollback(members_, linkOne, &iLinker::unlink, status);
}

void tLinkerList::attach(tStatus2& status) {
  forwardWithRollback(members_, &iLinker::attach, &iLinker::detach, status);
}

void tLinkerList::detach(tStatus2& status) { reverseWithMerge(members_, &iLinker::detach, status); }

void tLinkerList::unlink(tStatus2& status) { reverseWithMerge(members_, &iLinker::unlink, status); }

}  // namespace nQelBaskel100
