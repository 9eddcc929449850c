/*
 * Maps two control codes to setters of the reserved calibration source through a table, so that
 * both share one path: find the row, read one u32, call the setter. A code without a row is
 * refused.
 */
#include "supervisors/calibration/cal_source_supervisor.h"

namespace nQelVarnel100 {
namespace {

constexpr char kSource[] = "tCalSourceSupervisor";

struct tSetter {
  u32 code;
  void (iPrimitiveInterface5::*set)(u32, tStatus2&);
  u32 noBlockLine;
  u32 notReservedLine;
};

constexpr tSetter kSetters[] = {
    {kControlSetCalSourceValue, &iPrimitiveInterface5::setValue, 200, 213},
    {kControlSetCalSourceEnabled, &iPrimitiveInterface5::setEnabled, 227, 240},
};

}  // namespace

tCalSourceSupervisor::tCalSourceSupervisor()
    : tImplements({.actions = kCommitStartStopUncommit, .unknownCode = {kSource, 254}}) {}

void tCalSourceSupervisor::onControl(const tControlRequest& request, tStatus2& status) {
  for (const tSetter& setter : kSetters) {
    if (setter.code != request.code) continue;
    if (!request.in) setTStatus2(status, kBadPointer, {kSource, setter.noBlockLine});
    u32 value = 0;
    request.read(status, value);
    if (!primitive()) setTStatus2(status, kBadState, {kSource, setter.notReservedLine});
    // The checks above record their error and do not return, so this test alone guards the use of
    // primitive().
    if (status.isNotFatal()) (primitive()->*setter.set)(value, status);
    return;
  }
  refuse(status);
}

}  // namespace nQelVarnel100
