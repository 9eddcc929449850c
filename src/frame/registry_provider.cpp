#include "frame/registry_provider.h"

#include <qel/kernel/registry.h>

#include "frame/scope_exit.h"
#include "frame/sequence.h"
#include "frame/static_object.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tregistrydriverparametersdataprovider";

constinit tStaticObject<tRegistryDriverParametersDataProvider> registryProvider;

constexpr std::u16string_view kKeyPrefix = u"\\Registry\\Machine\\SYSTEM\\CurrentControlSet\\Services\\";
constexpr std::u16string_view kKeySuffix = u"\\Parameters";

/// Has room for eight bytes, so that a 64-bit value is told from one that cannot be read.
struct tValueInformation {
  tKeyValuePartialInformation header;
  u32 data[2];
};
static_assert(sizeof(tValueInformation) == 20);

tUnicodeString counted(std::u16string_view text) {
  const auto bytes = static_cast<u16>(text.size() * sizeof(char16_t));
  return {bytes, bytes, const_cast<char16_t*>(text.data())};
}

bool wasFound(tNtStatus result, u32 line, tStatus2& status) {
  if (result < 0 && result != kNtObjectNameNotFound) setTStatus2(status, kSystemFault, {kSource, line});
  return result >= 0;
}

}  // namespace

void tRegistryDriverParametersDataProvider::buildKeyPath(std::string_view component, tWideString& path,
                                                         tStatus2& status) {
  if (component.empty()) setTStatus2(status, kBadSelector, {kSource, 61});
  if (status.isFatal()) return;

  // The kernel and user halves of a component end in 'k' and 'u', and share the kernel half's service.
  const bool isHalf = component.back() == 'k' || component.back() == 'u';
  if (isHalf) component.remove_suffix(1);
  path = kKeyPrefix;
  for (const char letter : component) path.append(static_cast<char16_t>(static_cast<u8>(letter)));
  if (isHalf) path.append(u'k');
  path.append(kKeySuffix);
  reportFailure(path, status, {kSource, __LINE__});
}

bool tRegistryDriverParametersDataProvider::readRegistryValue(std::string_view component, std::u16string_view name,
                                                              u32& value, tStatus2& status) {
  if (status.isFatal()) return false;
  tWideString path;
  buildKeyPath(component, path, status);
  if (status.isFatal()) return false;
  value = 0;

  const tUnicodeString keyName = counted(path);
  const tObjectAttributes attributes = {nullptr, &keyName, kObjectCaseInsensitive | kObjectKernelHandle};
  tKeyHandle key = nullptr;
  if (!wasFound(ZwOpenKey(&key, kKeyRead, &attributes), 127, status)) return false;
  const tScopeExit closeKey([&] { ZwClose(key); });

  const tUnicodeString valueName = counted(name);
  tValueInformation information;
  u32 neededSize = 0;
  const tNtStatus result =
      ZwQueryValueKey(key, &valueName, kKeyValuePartialInformation, &information, sizeof information, &neededSize);
  if (!wasFound(result, 151, status)) return false;
  if (information.header.type != kRegDword || information.header.dataLength < sizeof value) {
    setTStatus2(status, kBadState, {kSource, 155});
    return false;
  }
  value = information.data[0];
  return true;
}

void buildRegistryProvider() { registryProvider.construct(); }

void destroyRegistryProvider() { registryProvider.destroy(); }

}  // namespace nQelPellam100
