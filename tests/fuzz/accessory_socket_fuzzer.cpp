// Any process can send anything to the accessory event socket. An input is a series of requests, each a command, the
// room for the reply, a length and that many bytes.

#include <algorithm>
#include <cstdlib>

#include "accessories/events/event_dispatcher.h"
#include "entry/exports.h"
#include "platform/hosted/hrt/service_path.h"
#include "platform/hosted/hrt/socket.h"
#include "platform/hosted/hrt/sync.h"
#include "platform/hosted/kernel/heap.h"

using tDispatcher = nQelVarnel100::tAccEventQueueDispatcher;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
  static const bool loaded = DllInitialize(hosted::servicePath()) == kNtSuccess;
  static const auto* const event = new hosted::tUserEvent;  // so that there is a handle to be found
  if (!loaded || event->handle() == 0) std::abort();
  const size_t liveBefore = hosted::liveResourceCount();

  for (std::span rest(data, size); rest.size() >= 3;) {
    const u32 command = rest[0] % 8;
    const u32 capacity = rest[1];
    const size_t length = std::min<size_t>(rest[2], rest.size() - 3);
    const std::vector<u8> request(rest.begin() + 3, rest.begin() + 3 + length);
    rest = rest.subspan(3 + length);

    const hosted::tSocketAnswer answer = hosted::callSocket(tDispatcher::kName, command, request, capacity).value();
    const bool hasRecord = command == tDispatcher::kDequeue && answer.statusCode == kSuccess;
    if (answer.statusCode > 0 || answer.data.size() != (hasRecord ? tDispatcher::kRecordSize : 0)) std::abort();
  }

  hosted::callSocket(tDispatcher::kName, tDispatcher::kCloseUserEvent);
  hosted::callSocket(tDispatcher::kName, tDispatcher::kClear);
  if (hosted::liveResourceCount() != liveBefore) std::abort();
  return 0;
}
