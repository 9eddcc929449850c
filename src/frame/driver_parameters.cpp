/*
 * Serves driver parameters from a cache that is filled from the registry. buildDriverParameters
 * has to run before the first getDriverParameter, and destroyDriverParameters ends the use.
 */
#include "frame/driver_parameters.h"

#include <utility>

#include "frame/registry_provider.h"
#include "frame/static_object.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tglobaldriverparametersimpl";

constinit tStaticObject<tGlobalDriverParametersImpl> moduleParameters;

}  // namespace

tGlobalDriverParametersImpl::tGlobalDriverParametersImpl() { createMutex(mutex_, constructionStatus_); }

void tGlobalDriverParametersImpl::getParameter(const tDriverParameter& parameter, u32& value, tStatus2& status) {
  // Reports a failed mutex creation on each call, before the lock is touched.
  setTStatus2(status, constructionStatus_.code, {kSource, 38});
  if (status.isFatal()) return;

  // Held over the search, the registry read and the insertion, so two threads cannot add the same
  // name twice.
  const tKernelLockGuard guard(mutex_);
  tEntry* entry = find(parameter.name);
  if (entry != nullptr && !parameter.reread) {
    value = entry->value;
    return;
  }

  if (!tRegistryDriverParametersDataProvider::readRegistryValue(kStatusComponent, parameter.name, value, status)) {
    // The default is cached as well, so a registry value added later goes unnoticed unless the
    // parameter is marked reread.
    value = parameter.defaultValue;
  }
  if (status.isFatal()) return;
  if (entry != nullptr) {
    entry->value = value;
  } else {
    insert(parameter.name, value);
  }
  if (insertionFailed_) setTStatus2(status, kMemoryFull, {kSource, __LINE__});
}

tGlobalDriverParametersImpl::tEntry* tGlobalDriverParametersImpl::find(std::u16string_view name) {
  for (tEntry& entry : cache_) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

void tGlobalDriverParametersImpl::insert(std::u16string_view name, u32 value) {
  tEntry entry = {tWideString(name), value};
  if (entry.name.hasFailed() || !cache_.append(std::move(entry))) insertionFailed_ = true;
}

void buildDriverParameters() { moduleParameters.construct(); }

void destroyDriverParameters() { moduleParameters.destroy(); }

u32 getDriverParameter(const tDriverParameter& parameter, tStatus2& status) {
  u32 value = parameter.defaultValue;
  moduleParameters->getParameter(parameter, value, status);
  // After a fatal status the default is returned, even if a value had been read.
  return status.isFatal() ? parameter.defaultValue : value;
}

}  // namespace nQelPellam100
