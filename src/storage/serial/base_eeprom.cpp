#include "storage/serial/base_eeprom.h"

#include <algorithm>

#include "frame/device_codes.h"
#include "storage/crc.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tBaseKRX9EEPROM";

/// As a model's layout word: the device-specific node lies at this address, and there is no list to walk.
constexpr u32 kFixedNodeAddress = 4;

/// By section index.
constexpr struct {
  tNodeKey key;
  i32 mismatchWarning;
} kSections[] = {
    {tNodeKey::kSecondCalibrationA, kSection0CRCWarning},
    {tNodeKey::kCalibrationA, kSection1CRCWarning},
    {tNodeKey::kWordBlockA, kSection2CRCWarning},
};

}  // namespace

tBaseKRX9EEPROM::tBaseKRX9EEPROM(const tDeviceCaps& caps, bool simulated, tStatus2& status)
    : simulated_(simulated), cache_(status), caps_(caps) {}

void tBaseKRX9EEPROM::initialize(tStatus2& status) {
  if (status.isFatal() || simulated_) return;
  setReadMode(status);
  if (status.isFatal()) return;
  readSections(status);
  returnToIdle(*this, status);
}

void tBaseKRX9EEPROM::readSections(tStatus2& status) {
  const auto node = caps_.layoutWord == kFixedNodeAddress
                        ? tKRX9EEPROMDeviceSpecificNode(kFixedNodeAddress, *this, caps_, status)
                        : tKRX9EEPROMDeviceSpecificNode::find(*this, caps_, status);
  if (!caps_.hasCRCSections) return;
  for (const tSectionIndex index : kAddressOrder) {
    const u32 address = node.getValue(kSections[index].key, status);
    const u16 size = readNumber<u16>(*this, address, status);
    if (status.isFatal()) return;
    sections_[index] = {address + u32{sizeof size}, size};
    if (index == kCalibration) protectedStart_ = address;
  }
  sectionsFound_ = true;
}

void tBaseKRX9EEPROM::readValue(u32 address, tBytes bytes, u32 byteOrder, tStatus2& status) {
  if (status.isFatal()) return;
  if (simulated_) {
    std::ranges::fill(bytes, 0);
    return;
  }
  cache_.readRange(address, lastOf(address, bytes.size()), bytes.data(), status);
  if (status.isNotFatal() && reversesBytes(byteOrder)) std::ranges::reverse(bytes);
}

void tBaseKRX9EEPROM::writeValue(u32 address, tConstBytes bytes, u32 byteOrder, tStatus2& status) {
  if (simulated_) return;
  const u32 last = lastOf(address, bytes.size());
  if (!reversesBytes(byteOrder)) {
    cache_.writeRange(address, last, bytes.data(), status);
  } else if (cache_.checkRange(address, last, status)) {
    for (u32 i = 0; i < bytes.size(); ++i) cache_.writeByte(last - i, bytes[i], status);
  }
}

bool tBaseKRX9EEPROM::hasSection(u32 index, tStatus2& status) const {
  if (!caps_.hasCRCSections) return false;
  if (index >= sections_.size()) setTStatus2(status, kBadSelector, {kSource, __LINE__});
  return status.isNotFatal();
}

// The CRC of a section that was not found would land at address 0. A simulated part has no sections.
bool tBaseKRX9EEPROM::keepsCRCs(const tStatus2& status) const {
  return status.isNotFatal() && sectionsFound_ && sections_[kCalibration].size != kBlank;
}

u32 tBaseKRX9EEPROM::getSectionCRCAddress(u32 index, tStatus2& status) const {
  return hasSection(index, status) ? sections_[index].end() : 0;
}

u16 tBaseKRX9EEPROM::computeSectionCRC(u32 index, tStatus2& status) const {
  if (!hasSection(index, status)) return 0;
  return tCRC::computeOverCache(cache_, sections_[index].start, sections_[index].size, status);
}

u16 tBaseKRX9EEPROM::getStoredCRC(u32 index, tStatus2& status) const {
  u16 crc = 0;
  const u32 address = getSectionCRCAddress(index, status);
  cache_.readRange(address, lastOf(address, sizeof crc), storedBytesOf(crc).data(), status);
  return crc;
}

void tBaseKRX9EEPROM::verifySectionCRC(u32 index, tStatus2& status) const {
  if (!keepsCRCs(status) || !hasSection(index, status)) return;
  const u16 stored = getStoredCRC(index, status);
  if (computeSectionCRC(index, status) != stored)
    setTStatus2(status, kSections[index].mismatchWarning, {kSource, __LINE__});
}

std::span<const tBaseKRX9EEPROM::tSectionIndex> tBaseKRX9EEPROM::sectionsInRange(u32 address, u32 length) const {
  if (!crcChecked_ || address < protectedStart_ || address >= sections_[kWordBlock].end()) return {};
  const auto positionOf = [&](u64 at) -> size_t {
    if (at < sections_[kSecondCalibration].start) return 0;
    return at < sections_[kWordBlock].start ? 1 : 2;
  };
  const size_t first = positionOf(address);
  return std::span(kAddressOrder).subspan(first, positionOf(u64{address} + length) - first + 1);
}

void tBaseKRX9EEPROM::verifySectionCRCsInRange(u32 address, u32 length, tStatus2& status) const {
  for (const tSectionIndex index : sectionsInRange(address, length)) verifySectionCRC(index, status);
}

}  // namespace nQelPellam100
