#include "bus/controller_revision.h"

#include "regmaps/controller/brd_services.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "utils";

constexpr u32 kRevision1Signature = 0x08050509;
constexpr u32 kRevision2Signature = 0x08050501;

}  // namespace

u32 getTimingControllerRevision(tBrdServices* boardServices, tStatus2& status) {
  if (boardServices == nullptr) setTStatus2(status, kBadPointer, {kSource, 50});
  if (status.isFatal()) return 0;

  switch (boardServices->refreshReg0x60(status)) {
    case kRevision1Signature:
      return 1;
    case kRevision2Signature:
      return 2;
    default:
      return 0;
  }
}

}  // namespace nQelPellam100
