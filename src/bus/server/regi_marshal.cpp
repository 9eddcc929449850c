#include "bus/server/regi_marshal.h"

#include "frame/device_codes.h"

namespace nQelPellam100 {
namespace {

tVersionRange versionsOf(const auto& map, tStatus2& status) {
  return withRecord(status, [&](tStatus& record) {
    return tVersionRange{parseVersion(map.getCurrentVersion(), record),
                         parseVersion(map.getOldestCompatibleVersion(), record)};
  });
}

struct tVersionedName {
  std::string_view base;
  tRegiVersion version;
};

tVersionedName splitName(const tString& name, tStatus2& status) {
  constexpr std::string_view kMark = nRegisterAccess::kVersionMark;
  const size_t mark = name.view().rfind(kMark);
  if (mark == std::string_view::npos) return {name.view(), {}};
  const char* text = name.c_str() + mark + kMark.size();
  return {{name.c_str(), mark}, withRecord(status, [&](tStatus& record) { return parseVersion(text, record); })};
}

/// `absent` is the code for a name that the table lacks; kSuccess when that is no error.
template <class tObject>
tObject* lookUp(const auto& table, const tVersionedName& name, i32 absent, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  const auto* entry = table.find(name.base);
  if (!entry) {
    setTStatus2(status, absent, {kServerSource, __LINE__});
    return nullptr;
  }
  if (name.version < entry->versions.oldestCompatible) {
    setTStatus2(status, kRequestedVersionTooOld, {kServerSource, __LINE__});
    return nullptr;
  }
  if (name.version > entry->versions.current)
    setTStatus2(status, kRequestedVersionTooNewWarning, {kServerSource, __LINE__});
  return std::to_address(entry->object);
}

}  // namespace

tRegiMarshal::tRegiMarshal() = default;
tRegiMarshal::~tRegiMarshal() = default;

void tRegiMarshal::registerRegisterMap(tOwned<iRegMap> map, std::string_view name, tStatus2& status) {
  if (status.isFatal()) return;
  const tVersionRange versions = versionsOf(*map, status);
  registerMaps_.insert(name, std::move(map), versions, kRegisterMapNameTaken, status);
}

void tRegiMarshal::registerMemory(iRegMemory& memory, std::string_view name, tStatus2& status) {
  memories_.insert(name, &memory, {}, kMemoryNameTaken, status);
}

void tRegiMarshal::registerStorageMap(iRegStorageMap& map, std::string_view name, tStatus2& status) {
  if (status.isFatal()) return;
  storageMaps_.insert(name, &map, versionsOf(map, status), kStorageMapNameTaken, status);
}

void tRegiMarshal::clear(tStatus2& status) {
  registerMaps_.clear(status);
  memories_.clear(status);
  storageMaps_.clear(status);
}

void tRegiMarshal::reset(tStatus2& status) {
  registerMaps_.reset(status);
  memories_.reset(status);
  storageMaps_.reset(status);
}

iRegMap* tRegiMarshal::findRegMap(const tString& name, bool required, tStatus2& status) const {
  return lookUp<iRegMap>(registerMaps_, splitName(name, status), required ? kRegisterMapNotFound : kSuccess, status);
}

iRegStorageMap* tRegiMarshal::findStorageMap(const tString& name, bool required, tStatus2& status) const {
  return lookUp<iRegStorageMap>(storageMaps_, splitName(name, status), required ? kStorageMapNotFound : kSuccess,
                                status);
}

iRegMemory* tRegiMarshal::findMemory(const tString& name, bool required, tStatus2& status) const {
  return lookUp<iRegMemory>(memories_, {name.view(), {}}, required ? kMemoryNotFound : kSuccess, status);
}

void tRegiMarshal::listNames(tTable table, tString& text, tStatus2& status) const {
  switch (table) {
    case tTable::kRegisterMaps:
      return registerMaps_.listNames(text, status);
    case tTable::kMemories:
      return memories_.listNames(text, status);
    case tTable::kStorageMaps:
      return storageMaps_.listNames(text, status);
  }
}

}  // namespace nQelPellam100
