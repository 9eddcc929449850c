/*
 * Runs a list of reservers as one by handing their member functions to the shared rollback
 * helpers.
 */
#include "supervisors/reservation/multi_reserver.h"

#include "frame/rollback.h"

namespace nQelBaskel100 {
namespace {

constexpr tOrigin kListFailed = {"tmultireserver", 89};

}  // namespace

void tMultiReserver::append(iReserver& member, tStatus2& status) { members_.append(&member, status, kListFailed); }

void tMultiReserver::checkContainers(tStatus2& status) const { reportFailure(members_, status, kListFailed); }

void tMultiReserver::reserve(tStatus2& status) {
  // Comes first so that a failed append is already in the status when the forward pass begins.
  checkContainers(status);
  forwardWithRollback(members_, &iReserver::reserve, &iReserver::unreserve, status);
}

void tMultiReserver::unreserve(tStatus2& status) { reverseWithMerge(members_, &iReserver::unreserve, status); }

}  // namespace nQelBaskel100
