#include "supervisors/transfer/internal_stream_supervisors.h"

#include "frame/resource_names.h"

namespace nQelVarnel100 {

void tLumbraRawInternalStreamSupervisor::onInitialize(tStatus2& status) {
  const auto prepare = [&](tSharedResource& resource, tResourceName name) {
    resource.claim.setSets({0}, status);
    reportFailure(resourceName(name), status);
    resource.identifier.setName(resourceName(name).view(), status);
    resource.identifier.setNextIdentifier(&resource.claim, status);
    resource.reserver.aim(resource.identifier, runtimeFacade());
  };
  companions_.checkContainers(status);
  prepare(generalPurposeC_, tResourceName::kGenPurpose_C);
  prepare(generalPurposeB_, tResourceName::kGenPurpose_B);
}

void tLumbraRawInternalStreamSupervisor::onConfigure(tStatus2& status) {
  if (getState() < tSupervisorState::kReserved) chooseResources(status);
  tReservingSupervisor::onConfigure(status);
}

// Tasks that stream through the fault detection's switch exclude those that do not.
void tLumbraRawInternalStreamSupervisor::chooseResources(tStatus2& status) {
  using tStream = tLumbraRawInternalStreamPrimitive;
  streamIdentifier_ = settings().link.identifier;
  companions_.clear();
  reportFailure(settings().data.channels, status);
  if (settings().link.streamOnly != 0) return;

  bool usesBoardSource = false;
  bool usesSwitch = false;
  for (const tInternalStreamChannel& source : settings().data.channels) {
    if (source.kind != tStream::kBoardSource) continue;
    usesBoardSource = true;
    usesSwitch = usesSwitch || source.value >= tStream::kSecondGroup;
  }
  addCompanion(generalPurposeB_, usesSwitch ? 1 : 0, status);
  if (usesBoardSource) addCompanion(generalPurposeC_, 0, status);
}

void tLumbraRawInternalStreamSupervisor::addCompanion(tSharedResource& resource, i32 owner, tStatus2& status) {
  resource.identifier.setGUID(streamIdentifier_.getGUID());
  resource.claim.setOwner(owner);
  companions_.append(resource.reserver, status);
}

}  // namespace nQelVarnel100
