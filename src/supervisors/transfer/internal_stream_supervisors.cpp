#include "supervisors/transfer/internal_stream_supervisors.h"

#include "frame/resource_names.h"

namespace nQelVarnel100 {

namespace {
constexpr char kSource[] = "tLumbraRawInternalStreamSupervisor";
}  // namespace

void tLumbraRawInternalStreamSupervisor::onInitialize(tStatus2& status) {
  companions_.checkContainers(status);
  generalPurposeC_.prepare(tResourceName::kGenPurpose_C, runtimeFacade(), status);
  generalPurposeB_.prepare(tResourceName::kGenPurpose_B, runtimeFacade(), status);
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
  reportFailure(settings().data.channels, status, {kSource, __LINE__});
  if (settings().link.streamOnly != 0) return;

  bool usesBoardSource = false;
  bool usesSwitch = false;
  for (const tInternalStreamChannel& source : settings().data.channels) {
    if (source.kind != tStream::kBoardSource) continue;
    usesBoardSource = true;
    usesSwitch = usesSwitch || source.value >= tStream::kSecondGroup;
  }
  addCompanion(generalPurposeB_, usesSwitch ? tLumbraBoardClaim::kDetection : tLumbraBoardClaim::kOthers, status);
  if (usesBoardSource) addCompanion(generalPurposeC_, tLumbraBoardClaim::kOthers, status);
}

void tLumbraRawInternalStreamSupervisor::addCompanion(tLumbraBoardClaim& resource, i32 owner, tStatus2& status) {
  resource.aim(streamIdentifier_.getGUID(), owner);
  companions_.append(resource, status);
}

}  // namespace nQelVarnel100
