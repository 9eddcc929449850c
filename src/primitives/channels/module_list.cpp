#include "primitives/channels/module_list.h"

#include "frame/rollback.h"

namespace nQelPellam100 {

void tModuleList::commitAll(tStatus2& status) const {
  forwardWithRollback(modules_, &iChannelModule::commit, &iChannelModule::uncommit, status);
}

void tModuleList::armAll(tStatus2& status) const {
  forwardWithRollback(modules_, &iChannelModule::arm, &iChannelModule::disarm, status);
}

void tModuleList::startAll(tStatus2& status) const {
  forwardWithRollback(modules_, &iChannelModule::start, &iChannelModule::stop, status);
}

void tModuleList::stopAll(tStatus2& status) const { reverseWithMerge(modules_, &iChannelModule::stop, status); }

void tModuleList::disarmAll(tStatus2& status) const { reverseWithMerge(modules_, &iChannelModule::disarm, status); }

void tModuleList::uncommitAll(tStatus2& status) const { reverseWithMerge(modules_, &iChannelModule::uncommit, status); }

}  // namespace nQelPellam100
