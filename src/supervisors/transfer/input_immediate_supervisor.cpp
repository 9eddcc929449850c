#include "supervisors/transfer/input_immediate_supervisor.h"

#include <qel/broker/class.h>

#include "frame/rollback.h"

namespace nQelVarnel100 {
namespace {

using tBase = tBaseInputImmediateTransferSupervisor;

constexpr char kSource[] = "tBaseInputImmediateTransferSupervisor";

}  // namespace

tBase::tBaseInputImmediateTransferSupervisor()
    : tImplements(tSupervisorTraits{kCommitStartStopUncommit, {kSource, 248}}) {}

void tBase::onConfigure(tStatus2& status) {
  if (getPrimitive() != nullptr) getPrimitive()->setSettings(settings().data, status);
  settings().checkContainers(status);
  linker_.setPeerID(settings().link.linkedSupervisorID);
}

void tBase::onReserve(tStatus2& status) {
  createPrimitive(status);
  if (getPrimitive() != nullptr) getPrimitive()->setSettings(settings().data, status);
  linker_.setOwnPrimitive(getPrimitive());
  if (settings().link.softwareActionOff == 0) softwareActions_.join(status);
  if (status.isFatal()) runDiscarded([&](tStatus2& step) { onUnreserve(step); });
}

void tBase::onUnreserve(tStatus2& status) {
  linker_.setOwnPrimitive(nullptr);
  runMerged(status, [&](tStatus2& step) { destroyPrimitive(step); });
  softwareActions_.leave(status);
}

void tBase::onControl(const tControlRequest& request, tStatus2& status) {
  applyAction(request.code, getPrimitive(), status);
  if (request.code == kActionStop) {
    postIsDone(status);
  } else {
    refuseUnlessSupported(request, status);
  }
}

void tBase::postIsDone(tStatus2& status) {
  if (settings().link.softwareActionOff != 0) return;
  iSoftwareActionStreamWritable* const stream = softwareActions_.getStream();
  if (stream == nullptr) status.set(kBadPointer, {kSource, 236});
  if (status.isNotFatal()) stream->executeSoftwareAction(tSoftwareActionForIsDoneEvent(), status);
}

void tBase::interrupt(tStatus2& status) {
  if (getPrimitive() != nullptr) getPrimitive()->abort(status);
}

void tInputImmediateTransferSupervisor::createPrimitive(tStatus2& status) {
  if (factory_ != nullptr) return;
  const tClass* const factoryClass = tClass::forName(settings().link.primitiveClassName.view(), status.word());
  factory_ = newInstanceAs<iInputImmediateTransferPrimitiveFactory>(factoryClass, status.word());
  if (factory_ != nullptr) primitive_ = factory_->createPrimitive(status);
}

void tInputImmediateTransferSupervisor::destroyPrimitive(tStatus2& status) {
  if (factory_ == nullptr) return;
  factory_->destroyPrimitive(primitive_);
  discardInstance(std::exchange(factory_, nullptr), status.word());
}

}  // namespace nQelVarnel100
