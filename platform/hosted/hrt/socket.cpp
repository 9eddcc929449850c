/*
 * Connects simulated user-mode callers to the sockets that a module registers by name.
 * Registration stores a listener under a fresh number, and a call looks it up by name, opens a
 * socket, passes one request and closes it again. The table is guarded by a mutex that is not held
 * while listener code runs.
 */
#include "platform/hosted/hrt/socket.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/hosted/hrt/status_word.h"
#include "platform/hosted/kernel/heap.h"

namespace hosted {
namespace {

constexpr char kListener[] = "socket listener";

struct tRegistration {
  std::string name;
  iLibSocketListener* listener;
};

struct tListeners {
  // The caller must hold the mutex. The table is keyed by number, so a name needs a linear search.
  iLibSocketListener* find(const std::string& name) const {
    const auto found = std::ranges::find_if(byNumber, [&](const auto& entry) { return entry.second.name == name; });
    return found != byNumber.end() ? found->second.listener : nullptr;
  }

  std::mutex mutex;
  std::map<u32, tRegistration> byNumber;
  u32 lastNumber = 0;
};

tListeners& listeners() { return immortal<tListeners>(); }

}  // namespace

std::optional<tSocketAnswer> callSocket(const std::string& name, u32 command, std::span<const u8> request,
                                        u32 replyCapacity, i32 incomingStatus) {
  std::unique_lock lock(listeners().mutex);
  iLibSocketListener* listener = listeners().find(name);
  // Released before calling out, so the listener can register or unregister without deadlock. In
  // return, the listener must stay alive until closeSocket returns.
  lock.unlock();
  if (listener == nullptr) return std::nullopt;

  tSocketAnswer answer;
  std::memset(&answer.statusCode, kUninitialisedByte, sizeof answer.statusCode);
  std::memset(&answer.statusArea, kUninitialisedByte, sizeof answer.statusArea);
  answer.data.assign(replyCapacity, kUninitialisedByte);

  u32 length = 0;
  iLibSocket* socket = listener->openSocket();
  socket->call({answer.data.data(), replyCapacity, &answer.statusCode, &answer.statusArea}, request.data(),
               static_cast<u32>(request.size()), &length, command, 0, incomingStatus);
  listener->closeSocket(socket);

  // A reply length of 12 for a capacity of 8 is reported, and the answer is then cut to 8 bytes.
  if (length > replyCapacity) reportViolation("socket reply longer than its buffer");
  answer.data.resize(std::min(length, replyCapacity));
  return answer;
}

}  // namespace hosted

using namespace hosted;

u32 iLibSocketListener::registerSocketListener(iLibSocketListener* listener, const char* name, i32* status) {
  if (holdsError(status)) return 0;
  std::lock_guard lock(listeners().mutex);
  // Names are unique among registered listeners, so find has at most one match.
  if (listeners().find(name) != nullptr) {
    report(status, kResourceReserved);
    return 0;
  }
  // Numbers start at 1, because 0 is the failure result.
  listeners().byNumber[++listeners().lastNumber] = {name, listener};
  trackResource(listener, kListener);
  return listeners().lastNumber;
}

void iLibSocketListener::unregisterSocketListener(u32 number, i32*) {
  std::lock_guard lock(listeners().mutex);
  // Extraction removes the entry and still yields its listener; an unknown number yields an empty
  // node and passes null on.
  const auto entry = listeners().byNumber.extract(number);
  untrackResource(entry ? entry.mapped().listener : nullptr, kListener);
}
