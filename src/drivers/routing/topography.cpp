#include "drivers/routing/topography.h"

#include "drivers/routing/shared_inflation.h"

namespace nQelVarnel100 {
namespace {

void runOnWord(tRoutingFamily family, void (tSharedTopography::*operation)(tStatus2&), i32& word) {
  tStatus2 status;
  setStatusCode(status, word);
  (tSharedTopography::of(family).*operation)(status);
  word = status.getCode();
}

}  // namespace

const tTopographyInformation* tTopographyBase::getTopographyInformation() const {
  return tSharedTopography::of(family()).get();
}

void tTopographyBase::acquire(i32& status) { runOnWord(family(), &tSharedTopography::acquire, status); }

void tTopographyBase::release(i32& status) { runOnWord(family(), &tSharedTopography::release, status); }

}  // namespace nQelVarnel100
