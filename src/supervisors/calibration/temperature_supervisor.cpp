#include "supervisors/calibration/temperature_supervisor.h"

#include <algorithm>

namespace nQelVarnel100 {
namespace {

constexpr char kSource[] = "tTemperatureSensorSupervisor";

}  // namespace

tTemperatureSensorSupervisor::tTemperatureSensorSupervisor()
    : tImplements({.actions = kNoActions, .unknownCode = {kSource, 283}}) {}

void tTemperatureSensorSupervisor::initialize(const iPrimitiveSettings& first, iRuntimeFacade* runtimeFacade,
                                              tStatus2& status) {
  tImplements::initialize(first, runtimeFacade, status);
  reportFailure(settings().identifier, status, {kSource, __LINE__});  // a copy would not inherit the loss of the name
  if (status.isNotFatal()) identifier_ = settings().identifier;
}

void tTemperatureSensorSupervisor::unreserve(tStatus2& status) {
  runMerged(status, [&](tStatus2& step) { tImplements::unreserve(step); });
}

// With nothing reserved the pool is asked all the same, and the caller gets its answer.
void tTemperatureSensorSupervisor::onUnreserve(tStatus2& status) {
  if (primitive()) {
    release(status);
  } else {
    releaseToPool(identifier_, runtimeFacade(), status);
  }
}

void tTemperatureSensorSupervisor::onControl(const tControlRequest& request, tStatus2& status) {
  if (request.code == kControlReadTemperatures) {
    readTemperatures(request, status);
  } else {
    refuse(status);
  }
}

void tTemperatureSensorSupervisor::readTemperatures(const tControlRequest& request, tStatus2& status) {
  if (!request.in || !request.out || !primitive()) setTStatus2(status, kBadPointer, {kSource, 243});
  u32 count = 0;
  u32 sensorIndex = 0;
  // The count is user mode's, so the room for the answer bounds it before anything is allocated.
  if (!request.read(status, count, sensorIndex) || !request.needsRoom((u64{count} + 1) * sizeof(u32), status)) return;

  tSequence<u32> values;
  if (!values.resize(std::max(count, 1U))) setStatusCode(status, kMemoryFull);
  if (status.isFatal()) return;
  const u32 taken = std::min(primitive()->readTemperatures(values.data(), count, sensorIndex, status), count);

  // The answer is written after a sensor's failure too, and that to a single reading always has its value word.
  runMerged(status, [&](tStatus2& step) {
    request.write(step, taken);
    for (u32 i = 0; i < (count == 1 ? 1 : taken); ++i) request.write(step, values[i]);
  });
}

}  // namespace nQelVarnel100
