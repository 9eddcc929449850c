/*
 * Plays the platform layer that a kernel module loads against. The module's calls are answered
 * with the statuses and version set in one shared host record, and what the module passed is
 * stored there for later inspection. Request dispatch and package events append under a mutex; the
 * other fields are read and written without it.
 */
#include "platform/hosted/hrt/module.h"
#include "platform/hosted/status/report.h"

#include <qel/status/codes.h>

#include <cstdio>
#include <mutex>

#include "platform/hosted/kernel/verifier.h"

namespace hosted {
namespace {

/// Requests arrive on any thread.
std::mutex recordMutex;

void note(std::string_view call) {
  if (moduleHost().onCall) moduleHost().onCall(call);
}

// Puts every setting and record back to its default but carries the registered module over, since
// a reset does not unload it.
const tResetHook resetHook([] { moduleHost() = {.module = moduleHost().module}; });

tNtStatus dispatch(tDispatchRoutine routine, tDeviceObject* device, tIrp* request) {
  std::lock_guard lock(recordMutex);
  // The copy must come before the status is written and the request completed, to keep it as it
  // arrived.
  moduleHost().requests.push_back({routine, device, *request});
  request->status = moduleHost().dispatchStatus;
  IofCompleteRequest(request, kNoPriorityBoost);
  // Reads the host's status again because a completed request may no longer be touched.
  return moduleHost().dispatchStatus;
}

}  // namespace

tModuleHost& moduleHost() { return immortal<tModuleHost>(); }

}  // namespace hosted

using namespace hosted;

void tSSVersion::toString(char* text) const {
  // The phase indexes the four letters, so it must be 0 to 3: 25.5.0, phase 3, build 116 gives
  // "25.5.0f116".
  std::snprintf(text, kTextSize, "%u.%u.%u%c%u", getMajor(), getMinor(), getUpdate(), "dabf"[getPhase()], getBuild());
}

i32 pkgIsQelhrtkInitialized() { return moduleHost().initialized; }

i32 hrtCompareVersion(u32 builtAgainst, u32 oldestAccepted) {
  note("hrtCompareVersion");
  moduleHost().builtAgainst = builtAgainst;
  moduleHost().oldestAccepted = oldestAccepted;
  // Only the oldest accepted version decides; the one built against is merely recorded.
  return moduleHost().version.word < oldestAccepted ? kModuleTooOld : kSuccess;
}

void pkgModulePackageEventLog(u32 kind, const char* moduleFile, const char* buildText, const char* mainName,
                              tModuleMain main) {
  note("pkgModulePackageEventLog");
  // Taken after the callback has run, since the mutex is not recursive and the callback may be
  // arbitrary code.
  std::lock_guard lock(recordMutex);
  moduleHost().packageEvents.push_back({kind, moduleFile, buildText, mainName, main});
}

void libRegisterModuleWithQelHrt(_tLibModuleInfo* module, i32& status) {
  note("libRegisterModuleWithQelHrt");
  hosted::setWord(status, moduleHost().registrationStatus);
  // The module is remembered only if the status is not negative once the answer is in.
  if (status >= 0) moduleHost().module = module;
}

void libUnregisterModuleWithQelHrt(_tLibModuleInfo* module, i32& status) {
  note("libUnregisterModuleWithQelHrt");
  // A module other than the registered one leaves the registration alone.
  if (moduleHost().module != module) {
    hosted::setWord(status, kResourceNotFound);
    return;
  }
  // Cleared even when the configured answer is a failure.
  moduleHost().module = nullptr;
  hosted::setWord(status, moduleHost().unregistrationStatus);
}

tNtStatus qelhrtDispatch(tDeviceObject* device, tIrp* request) {
  return dispatch(tDispatchRoutine::kGeneral, device, request);
}

tNtStatus qelhrtDispatchPnp(tDeviceObject* device, tIrp* request) {
  return dispatch(tDispatchRoutine::kPnp, device, request);
}

tNtStatus qelhrtDispatchPower(tDeviceObject* device, tIrp* request) {
  return dispatch(tDispatchRoutine::kPower, device, request);
}

tNtStatus qelhrtDispatchSystemControl(tDeviceObject* device, tIrp* request) {
  return dispatch(tDispatchRoutine::kSystemControl, device, request);
}
