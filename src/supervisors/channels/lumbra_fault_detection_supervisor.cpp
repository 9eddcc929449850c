/*
 * Reserves the fault detection of a Lumbra module for a task and turns control codes into commands
 * to its primitive. The resources are prepared once at initialization, pointed at the device when
 * the task is configured, and then reserved together. Resource B carries the agreement between
 * tasks, because its claim depends on whether detection is enabled. The handlers send no command
 * unless the detection primitive is reserved.
 */
#include "supervisors/channels/lumbra_fault_detection_supervisor.h"

#include "frame/device_codes.h"
#include "frame/property_status_description.h"

namespace nQelVarnel100 {
namespace {

using tSelf = tLumbraFaultDetectionSupervisor;

constexpr char kSource[] = "tLumbraFaultDetectionSupervisor";
constexpr u32 kFaultDetectionEnableProperty = 0x30FF;

}  // namespace

tSelf::tLumbraFaultDetectionSupervisor()
    : tImplements(tSupervisorTraits{.actions = kCommitStartStopUncommit, .unknownCode = {kSource, 245}}) {}

void tSelf::onInitialize(tStatus2& status) {
  reservers_.checkContainers(status);
  generalPurposeC_.prepare(tResourceName::kGenPurpose_C, runtimeFacade(), status);
  reservers_.append(generalPurposeC_, status);
  generalPurposeB_.prepare(tResourceName::kGenPurpose_B, runtimeFacade(), status);

  // The GUID is still empty here. onConfigure sets it in this same identifier, so the reserver
  // need not be aimed again.
  nameResource(detectionIdentifier_, {}, tResourceName::kGenPurpose_A, 0, status);
  detection_.aim(detectionIdentifier_, runtimeFacade());
  reservers_.append(detection_, status);
}

// Later settings are dropped without an error, so the claims are not aimed elsewhere while they
// are held.
void tSelf::configure(const iPrimitiveSettings& settings, tStatus2& status) {
  if (getState() < tSupervisorState::kReserved) tSupervisor::configure(settings, status);
}

void tSelf::onConfigure(tStatus2&) {
  const tGUID& device = settings().guid;
  detectionIdentifier_.setGUID(device);
  generalPurposeC_.aim(device, tLumbraBoardClaim::kDetection);
  // Tasks that disagree about detection ask for B on different terms, which is how the conflict
  // shows up in onReserve. C is claimed for detection either way.
  generalPurposeB_.aim(device, settings().enabled != 0 ? tLumbraBoardClaim::kDetection : tLumbraBoardClaim::kOthers);
}

void tSelf::onReserve(tStatus2& status) {
  // B gets a status of its own, so that its refusal can be told from other failures and reported
  // as a conflict over the enable property. Returning early needs no release, since nothing has
  // been reserved yet.
  tStatus2 claim;
  generalPurposeB_.reserve(claim);
  if (claim.getCode() == kResourceReserved) {
    return setPropertyError(status, kPropertyConflict, kFaultDetectionEnableProperty, {kSource, 131});
  }
  mergeStatus(status, claim);
  reservers_.reserve(status);
  // A partial reservation is not kept: B is given back along with whatever the list obtained.
  if (status.isFatal()) release(status);
}

void tSelf::unreserve(tStatus2& status) {
  release(status);
  stateMachine().endOperation(kOperationUnreserve, status);
}

// The two steps are run separately, so a failure to give back B does not stop the others from
// being released.
void tSelf::release(tStatus2& status) {
  runMerged(status, [&](tStatus2& step) { generalPurposeB_.unreserve(step); });
  runMerged(status, [&](tStatus2& step) { reservers_.unreserve(step); });
}

void tSelf::onControl(const tControlRequest& request, tStatus2& status) {
  static constexpr tControlCode<tSelf> kCodes[] = {
      {kActionCommit, &tSelf::commit},           {kActionStart, &tSelf::start},
      {kActionUncommit, &tSelf::uncommit},       {kControlTakeFaultsA, &tSelf::takeFaults},
      {kControlTakeFaultsB, &tSelf::takeFaults},
  };
  if (!dispatchControl(*this, kCodes, request, status)) refuseUnlessSupported(request, status);
}

tLumbraFaultDetectionPrimitive* tSelf::requireDetection(tStatus2& status) const {
  if (detection_.getPrimitive() == nullptr) setTStatus2(status, kBadPointer, {kSource, __LINE__});
  return detection_.getPrimitive();
}

void tSelf::commit(const tControlRequest&, tStatus2& status) {
  tLumbraFaultDetectionPrimitive* const detection = requireDetection(status);
  if (detection == nullptr) return;
  // Support is checked even when the task leaves detection off. Only enabling depends on the
  // setting, and uncommit disables under the same condition.
  detection->checkSupported(status);
  if (settings().enabled != 0) detection->enable(status);
}

void tSelf::start(const tControlRequest&, tStatus2& status) {
  tLumbraFaultDetectionPrimitive* const detection = requireDetection(status);
  if (detection == nullptr) return;
  detection->writeChannelCommandA(settings().channelMask, status);
  detection->writeChannelCommandB(settings().channelMask, status);
}

void tSelf::uncommit(const tControlRequest&, tStatus2& status) {
  tLumbraFaultDetectionPrimitive* const detection = requireDetection(status);
  if (detection != nullptr && settings().enabled != 0) detection->disable(status);
}

void tSelf::takeFaults(const tControlRequest& request, tStatus2& status) {
  // No command without room for the answer, or the faults would be lost.
  if (!request.needsRoom(sizeof(u32), status)) return;
  tLumbraFaultDetectionPrimitive* const detection = requireDetection(status);
  if (detection == nullptr) return;
  // The mask limits the command but not the answer: a status of 0b1010 with channelMask 0b0010 is
  // returned as 0b1010, while the command gets 0b0010.
  const u32 faults = detection->readFaultStatus(status);
  if (request.code == kControlTakeFaultsA) {
    detection->writeChannelCommandA(settings().channelMask, status);
  } else {
    detection->writeChannelCommandB(settings().channelMask, status);
  }
  request.write(status, faults);
}

}  // namespace nQelVarnel100
