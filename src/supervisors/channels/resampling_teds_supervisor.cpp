/*
 * Reserves one resource for each wanted TEDS channel, and the communicator where the mode asks for
 * it, then hands TEDS codes to the communicator's primitive. Identifiers, channel reservers and
 * the combined list refer to one another in that order, so they are rebuilt together at each
 * reservation.
 */
#include "supervisors/channels/resampling_teds_supervisor.h"

#include "frame/resource_names.h"
#include "supervisors/base/auto_controller.h"
#include "supervisors/base/teds_codes.h"

namespace nQelVarnel100 {

namespace {
constexpr char kSource[] = "tResamplingVibrex_TEDSSupervisor";
}  // namespace

tResamplingVibrex_TEDSSupervisor::tResamplingVibrex_TEDSSupervisor()
    : tImplements(tSupervisorTraits{.actions = 0, .unknownCode = {"tResamplingVibrex_TEDSSupervisor", __LINE__}}) {}

void tResamplingVibrex_TEDSSupervisor::onConfigure(tStatus2& status) { settings().checkContainers(status); }

// The reservers are built only here, so that settings which arrive later cannot make them forget what they hold.
void tResamplingVibrex_TEDSSupervisor::onReserve(tStatus2& status) {
  // Whatever is still held has to be given back first, because building clears the list through
  // which it would be released.
  reservers_.unreserve(status);
  buildReservers(status);
  reservers_.reserve(status);
}

void tResamplingVibrex_TEDSSupervisor::buildReservers(tStatus2& status) {
  const tTEDSSettings& wanted = settings();
  wanted.checkContainers(status);
  if (status.isFatal()) return;
  reservers_.clear();
  channels_.clear();
  channelIdentifiers_.clear();

  // With room for all of them, neither list moves what the next one points to.
  channelIdentifiers_.reserve(wanted.numbers.size(), status, {kSource, __LINE__});
  channels_.reserve(wanted.numbers.size(), status, {kSource, __LINE__});
  const tString& name = resourceName(tResourceName::kTEDSChannel);
  reportFailure(name, status, {kSource, __LINE__});
  communicator_.aim(wanted.identifier, runtimeFacade());
  // In mode 0 the communicator is aimed but stays out of the list, so only the channels are
  // reserved.
  if (wanted.mode != 0) reservers_.append(communicator_, status);
  for (const u32 number : wanted.numbers) {
    channelIdentifiers_.append({wanted.identifier.getGUID(), name.view(), static_cast<i32>(number), status}, status,
                               {kSource, __LINE__});
    channels_.append({}, status, {kSource, __LINE__});
    // back() below is meant to be the element just added, so both appends must have succeeded.
    if (status.isFatal()) return;
    channels_.back().aim(channelIdentifiers_.back(), runtimeFacade());
    reservers_.append(channels_.back(), status);
  }
}

void tResamplingVibrex_TEDSSupervisor::onUnreserve(tStatus2& status) {
  reservers_.unreserve(status);
  reservers_.clear();
}

void tResamplingVibrex_TEDSSupervisor::onControl(const tControlRequest& request, tStatus2& status) {
  tResamplingVibrex_TEDSHelper* const helper = communicator_.getPrimitive();
  const tAutoController action(request.code, helper, stateMachine(), status);
  // The helper is dereferenced only after the action has left the status without a fatal error.
  if (status.isNotFatal() && !handleTEDSCodes(request, *helper, status)) refuseUnlessSupported(request, status);
}

}  // namespace nQelVarnel100
