// Sends arbitrary requests to a server that publishes one object of each kind. The first byte picks the code, the
// second a name to put in front of the rest, since random bytes would rarely spell one.

#include <qel/resources/parameter_block.h>

#include "bus/server/publication.h"
#include "platform/hosted/kernel/heap.h"
#include "registers/mapped_register_bus.h"
#include "regmaps/modules/pxie8676_by_id/teds.h"
#include "regmaps/modules/resampling/clocking_control.h"
#include "tests/bus/server/published_fakes.h"
#include "tests/fuzz/require.h"
#include "tests/support/wire.h"

namespace {

using namespace nQelPellam100;

constexpr u32 kCodes = 28;  // the requests and one reserved code
constexpr size_t kLargestBlock = 16 * 1024;
// A null entry sends the rest without a name. A second byte of 8 picks entry 2, "TedsRegMap".
constexpr const char* kNames[] = {nullptr, "*", "TedsRegMap", "tClockingControlRegMap_Ver9.1.0f0", "flash", "cal"};

// The member order matters. status comes before the members constructed with it, window before the
// bus that points into it, and calls before the two fakes. server is last, so it is destroyed
// while the objects registered with it still exist.
struct tDevice {
  tDevice() {
    registerWithMarshal(teds, server, status);
    registerWithMarshal(clocking, server, status);
    server.registerMemory(memory, "flash", status);
    server.registerStorageMap(storage, "cal", status);
    require(status.isSuccess(), "everything is published");
  }

  /// The hardware, the caches and the stores.
  auto contents() const {
    std::vector<u64> caches = {teds.reg084.get(), teds.reg088.get()};
    for (const tRegisterRecord& record : teds.buffer) caches.push_back(record.get());
    for (const tRegister* entry : clocking.getRegisters()) caches.push_back(entry->getRegister());
    // The tuple holds copies, so a snapshot taken before a request is not touched by it.
    return std::tuple(window, caches, memory.bytes, storage.bytes);
  }

  tStatus2 status;
  std::vector<u32> window = std::vector<u32>(0x100, 0x5A5A5A5A);
  // The size is in bytes: 0x100 words make 0x400.
  tMappedRegisterBus bus{window.data(), window.size() * sizeof(u32), 0, status};
  tPXIe8676_TedsRegMap teds{bus};
  tClockingControlRegMap clocking{bus, status};
  tCalls calls;
  tFakeMemory memory{calls};
  tFakeStorageMap storage{calls};
  tRegiMarshal server;
};

void send(u32 code, const std::vector<u8>& request) {
  tDevice device;
  const auto before = device.contents();
  u8 reply[1024];
  tDelegatingControlParameterBlock input(request.data(), request.size());
  tDelegatingControlParameterBlock output(reply, sizeof reply);
  bool handled = false;
  device.server.handleRequest(code, handled, &input, &output, device.status);

  require(device.status.getCode() != kEndOfBufferWarning, "a short request is more than a warning");
  if (device.status.getCode() == kBadState) require(device.calls.empty(), "a short one reaches nothing");
  // A success or a warning may change the device, so the checks below are for fatal errors.
  if (device.status.isNotFatal()) return;
  require(output.getWrittenSize() == 0, "an error has no reply");
  require(device.contents() == before, "an error changes nothing");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
  // Both selector bytes are read below, and the rest may be empty.
  if (size < 2) return 0;
  hosted::reset();
  hosted::limitBlockSize(kLargestBlock);
  const char* name = kNames[data[1] % std::size(kNames)];
  const std::vector<u8> rest(data + 2, data + size);
  // A first byte of 30 gives 30 % 28 = 2, the code two above kGetProtocolVersion.
  send(nRegisterAccess::kGetProtocolVersion + data[0] % kCodes, name ? wire(name, rest) : rest);
  // The device is local to send and is gone by now, so what it held counts as leaked if still
  // live.
  require(hosted::liveResourceCount() == 0, "nothing leaks");
  return 0;
}
