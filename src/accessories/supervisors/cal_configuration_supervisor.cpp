#include "accessories/supervisors/cal_configuration_supervisor.h"

#include "accessories/supervisors/cal_configuration_manager.h"
#include "settings/wire/record_reader.h"

namespace nQelVarnel100 {

namespace {

constexpr char kSource[] = "tCalAccessoryConfigurationSupervisor";

}  // namespace

tCalAccessoryConfigurationSupervisor::tCalAccessoryConfigurationSupervisor()
    : tImplements({.actions = kNoActions, .unknownCode = {kSource, 190}}) {}

void tCalAccessoryConfigurationSupervisor::onUnreserve(tStatus2& status) {
  if (primitive()) tCalAccessoryConfigurationManager::apply(*primitive(), settings().data, status);
  release(status);
}

void tCalAccessoryConfigurationSupervisor::onControl(const tControlRequest& request, tStatus2& status) {
  if (request.code != kControlConfigureCalAccessory) return refuse(status);
  if (!request.needsIn(status)) return;
  tCalAccessoryConfigurationData record;
  tStatus2 access;
  readExternal(record, *request.in, access.word());
  tParameterBlockValidateHelper::checkAccessStatus(access, status);
  if (!primitive()) setTStatus2(status, kResourceNotReserved, {kSource, 181});
  if (status.isNotFatal()) tCalAccessoryConfigurationManager::apply(*primitive(), record, status);
}

}  // namespace nQelVarnel100
