/*
 * Stands a modelled or simulated module in the device tree and drives its driver through control
 * codes. Attaching creates the driver; opening, testing and closing all pass through control,
 * which does nothing once a status is fatal.
 */
#include "host/plugged_module.h"

#include <algorithm>

#include <atomic>

#include "drivers/base/control_codes.h"
#include "platform/hosted/kernel/verifier.h"

namespace host {
namespace {

// Incremented before use, so the first module after a reset gets serial 1 and no two share a GUID
// until the next reset.
std::atomic<u32> serial = 0;
const hosted::tResetHook resetHook([] { serial = 0; });

tGUID nextGUID(const tDeviceCaps& caps) { return {caps.deviceID, 0, 0, ++serial}; }

}  // namespace

tPluggedModule::tPluggedModule(const tDeviceCaps& caps, bool simulated)
    : caps(caps), family(*findFamily(caps)), simulated(simulated), guid(nextGUID(caps)), board(family.barSize) {
  if (simulated) {
    simulatedNode_.emplace(
        hosted::tDeviceDescription{kSimulatedDeviceKind, {{kDeviceIdentifierProperty, caps.deviceID}}});
    return;
  }
  // The board is built before the slot presents it as a device.
  family.buildBoard(board, caps);
  slot_.emplace(board, hosted::tDeviceDescription{.properties = {{kDeviceIdentifierProperty, kBridgeDeviceID},
                                                                 {kSubsystemIdentifierProperty, caps.productID()}}});
}

void tPluggedModule::attach(tStatus2& status) {
  driver_.reset(hosted::newInstanceAs<iDriver>(tClass::forName(caps.driverClass, status.word()), status.word()));
  if (driver_) driver_->attach(guid, node().handle(), status);
}

void tPluggedModule::open(tStatus2& status) {
  control(nDriverControl::kOpenWithValue, status, {1, 0, 0, 0});
  // Skipped when the open itself failed, because control returns early on a fatal status.
  control(nDriverControl::kGetLoadFailure, status);
}

bool tPluggedModule::selfTest(tStatus2& status) {
  if (status.isFatal()) return false;
  // A status of its own keeps an expected refusal out of the caller's.
  tStatus2 outcome;
  control(nDriverControl::kSelfTest, outcome);
  if (outcome.getCode() == kBadState && std::ranges::count(family.withoutSelfTest, caps.productID()) != 0) return false;
  mergeStatus(status, outcome);
  return outcome.isNotFatal();
}

void tPluggedModule::close(tStatus2& status) {
  // The step has its own status, since control would skip the close on one that is already fatal.
  if (driver_) runMerged(status, [&](tStatus2& step) { control(nDriverControl::kClose, step); });
}

std::vector<u8> tPluggedModule::control(u32 code, tStatus2& status, std::vector<u8> in, std::vector<u8> out) {
  if (!driver_) setTStatus2(status, kBadPointer);
  if (status.isFatal()) return out;
  // The blocks point into the vectors, which must not be resized before the driver returns.
  tDelegatingControlParameterBlock inBlock(in.data(), in.size());
  tDelegatingControlParameterBlock outBlock(out.data(), out.size());
  driver_->control(code, in.empty() ? nullptr : &inBlock, out.empty() ? nullptr : &outBlock, status);
  return out;
}

tGeneralIdentifier tPluggedModule::identifier(std::string_view name, i32 number) const {
  tStatus2 dropped;  // an identifier that lost its name is refused wherever it is used
  return {guid, name, number, dropped};
}

}  // namespace host
