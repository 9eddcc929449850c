#include "storage/maps/flash_storage.h"

#include "bus/server/regi_marshal.h"
#include "storage/maps/records.h"

namespace nQelPellam100 {
namespace {

template <class tMap>
tOwned<tStorageMap> makeMap(iDeviceWindow& window, u64 address, tStatus2& status) {
  return make<tMap>(status, window, tStorageMapSection{.baseAddress = address, .size = tFlashController::kSectorSize});
}

struct tSectionRow {
  std::string_view name;
  u64 address;
  tOwned<tStorageMap> (*create)(iDeviceWindow&, u64, tStatus2&);
};

struct tLayoutRow {
  std::string_view memoryName;
  u32 size;
  std::span<const tSectionRow> sections;
};

constexpr tSectionRow k8535Sections[] = {
    {"SelfCalA", 0x8000, makeMap<tPXIe_8535CalibrationStorageMap>},
    {"SelfCalB", 0x9000, makeMap<tPXIe_8535CalibrationStorageMap>},
    {"ExtCalA", 0xA000, makeMap<tPXIe_8535CalibrationStorageMap>},
    {"ExtCalB", 0xB000, makeMap<tPXIe_8535CalibrationStorageMap>},
    {"UserInfoA", 0xC000, makeMap<tPXIe_8535UserInfoStorageMap>},
    {"CustomInfoA", 0xE000, makeMap<tPXIe_8535CustomInfoStorageMap>},
    {"ICT", 0x10000, makeMap<tPXIe_8535ProductSpecificStorageMap>},
};

constexpr tSectionRow kNextGenSections[] = {
    {"SelfCalA", 0x8000, makeMap<tPXIe_8676CalibrationStorageMap>},
    {"SelfCalB", 0x9000, makeMap<tPXIe_8676CalibrationStorageMap>},
    {"ExtCalA", 0xA000, makeMap<tPXIe_8676CalibrationStorageMap>},
    {"ExtCalB", 0xB000, makeMap<tPXIe_8676CalibrationStorageMap>},
};

constexpr tLayoutRow k8535Layout{"PXIe8535FLASHEEPROM", 0x400000, k8535Sections};
constexpr tLayoutRow kNextGenLayout{"PXIeNextGenVibrexFLASHEEPROM", 0x1000000, kNextGenSections};

}  // namespace

void tFlashStorage::build(tLayout layout, iEEPROMDevice& device, tRegiMarshal& server, tStatus2& status) {
  static_assert(std::size(k8535Sections) <= kMostSections && std::size(kNextGenSections) <= kMostSections);
  const tLayoutRow& row = layout == tLayout::k8535 ? k8535Layout : kNextGenLayout;

  bundle_.build(device, row.size, status);
  if (status.isFatal()) return;
  server.registerMemory(*bundle_.getMemory(), row.memoryName, status);

  for (size_t i = 0; i < row.sections.size(); ++i) {
    const tSectionRow& section = row.sections[i];
    maps_[i] = section.create(*bundle_.getWindow(), section.address, status);
    if (status.isFatal()) return;
    server.registerStorageMap(*maps_[i], section.name, status);
  }
}

}  // namespace nQelPellam100
