/*
 * Keeps an in-memory registry that tests fill through the hosted functions and the module reads
 * through the Zw calls. Both sides fold names to lower case before a lookup, and one mutex guards
 * the keys. An open handle holds only a path, so each query looks its key up afresh and sees later
 * changes.
 */
#include "platform/hosted/kernel/registry.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>

#include "platform/hosted/kernel/scheduler.h"
#include "platform/hosted/kernel/verifier.h"

// The path is stored already folded, so queries use it as a map key directly.
struct tOpenKey {
  std::u16string path;
};

namespace hosted {
namespace {

constexpr char kHandle[] = "registry handle";

struct tValue {
  tRegistryType type;
  std::vector<u8> data;
};

struct tKey {
  std::map<std::u16string, tValue> values;
  // Tested only on opening, so handles opened earlier go on working.
  bool denied = false;
};

struct tRegistry {
  std::mutex mutex;
  std::map<std::u16string, tKey> keys;
};

tRegistry& registry() { return immortal<tRegistry>(); }

const tResetHook resetHook([] { registry().keys.clear(); });

std::u16string fold(std::u16string name) {
  for (char16_t& unit : name) {
    // Only ASCII letters change; other letters must match exactly.
    if (unit >= u'A' && unit <= u'Z') unit += u'a' - u'A';
  }
  return name;
}

// The length is in bytes, so 10 means five units, and no terminator is needed.
std::u16string fold(const tUnicodeString& name) { return fold({name.buffer, name.length / sizeof(char16_t)}); }

}  // namespace

void setRegistryValue(const std::u16string& key, const std::u16string& name, tRegistryType type, std::vector<u8> data) {
  std::lock_guard lock(registry().mutex);
  registry().keys[fold(key)].values[fold(name)] = {type, std::move(data)};
}

void setRegistryValue(const std::u16string& key, const std::u16string& name, u32 value) {
  std::vector<u8> data(sizeof value);
  std::memcpy(data.data(), &value, sizeof value);
  setRegistryValue(key, name, kRegDword, std::move(data));
}

void removeRegistryValue(const std::u16string& key, const std::u16string& name) {
  std::lock_guard lock(registry().mutex);
  // Creates the key if it is missing, and leaves it in place, still open to ZwOpenKey, when its
  // last value goes.
  registry().keys[fold(key)].values.erase(fold(name));
}

void denyRegistryKey(const std::u16string& key) {
  std::lock_guard lock(registry().mutex);
  registry().keys[fold(key)].denied = true;
}

std::u16string parametersKey(const std::u16string& service) {
  return u"\\Registry\\Machine\\SYSTEM\\CurrentControlSet\\Services\\" + service + u"\\Parameters";
}

}  // namespace hosted

using namespace hosted;

tNtStatus ZwOpenKey(tKeyHandle* key, u32, const tObjectAttributes* attributes) {
  requirePassiveLevel("registry access");
  std::lock_guard lock(registry().mutex);
  const auto found = registry().keys.find(fold(*attributes->name));
  if (found == registry().keys.end()) return kNtObjectNameNotFound;
  if (found->second.denied) return kNtAccessDenied;
  *key = new tOpenKey{found->first};
  trackResource(*key, kHandle);
  return kNtSuccess;
}

tNtStatus ZwQueryValueKey(tKeyHandle key, const tUnicodeString* name, tKeyValueForm, void* buffer, u32 size,
                          u32* neededSize) {
  requirePassiveLevel("registry access");
  std::lock_guard lock(registry().mutex);
  const auto& values = registry().keys[key->path].values;
  const auto found = values.find(fold(*name));
  if (found == values.end()) return kNtObjectNameNotFound;

  const tValue& value = found->second;
  const tKeyValuePartialInformation header = {0, value.type, static_cast<u32>(value.data.size())};
  *neededSize = sizeof header + header.dataLength;
  // The needed size is already stored, so the caller can retry with a larger buffer; this one is
  // untouched.
  if (*neededSize > size) return kNtBufferOverflow;
  std::memcpy(buffer, &header, sizeof header);
  std::ranges::copy(value.data, static_cast<u8*>(buffer) + sizeof header);
  return kNtSuccess;
}

tNtStatus ZwClose(tKeyHandle key) {
  // A handle that is no longer tracked stops here, so it isn't deleted twice.
  if (!untrackResource(key, kHandle)) return kNtUnsuccessful;
  delete key;
  return kNtSuccess;
}
