#include "storage/eeprom.h"

#include <algorithm>
#include <array>
#include <type_traits>

#include "storage/buffer.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tEEPROM";

using tUnit = std::array<u8, 2>;
constexpr u32 kUnitSize = sizeof(tUnit);
constexpr tUnit kUnfinishedMark = {0xFF, 0xFF};

bool has(const void* part, u32 line, tStatus2& status) {
  if (part == nullptr) setTStatus2(status, kBadPointer, {kSource, line});
  return status.isNotFatal();
}

}  // namespace

bool tEEPROM::hasMap(u32 line, tStatus2& status) const { return has(contentMap_, line, status); }
bool tEEPROM::hasDevice(u32 line, tStatus2& status) const { return has(device_, line, status); }

void tEEPROM::load(tStatus2& status) {
  if (!hasMap(840, status) || !hasDevice(840, status)) return;
  contentMap_->loadLayout({}, status);
  byteOrder_ = contentMap_->getByteOrder(status);
  loaded_ = true;
}

void tEEPROM::readLayoutBlock(tBytes block, tStatus2& status) {
  if (hasMap(44, status)) contentMap_->readLayoutBlock(block, status);
}

u32 tEEPROM::getReservedWord(tStatus2& status) { return hasMap(70, status) ? contentMap_->getReservedWord(status) : 0; }

void tEEPROM::readReservedWord(u32& word, tStatus2& status) {
  if (hasMap(877, status)) contentMap_->readReservedWord(word, status);
}

void tEEPROM::selectSection(u32 section, tStatus2& status) {
  if (hasMap(85, status)) contentMap_->selectSection(section, status);
}

u32 tEEPROM::getSelectedSection(tStatus2& status) {
  return hasMap(98, status) ? contentMap_->getSelectedSection(status) : 0;
}

u32 tEEPROM::getSectionSize(u32 section, tStatus2& status) {
  return hasMap(111, status) ? contentMap_->getSectionSize(section, status) : 0;
}

u32 tEEPROM::getSectionAddress(u32 section, tStatus2& status) {
  return hasMap(124, status) ? contentMap_->getSectionAddress(section, status) : 0;
}

u32 tEEPROM::getAreaAddress(u32 area, tStatus2& status) {
  return hasMap(137, status) ? contentMap_->getAreaAddress(area, status) : 0;
}

u32 tEEPROM::getAreaSize(u32 area, tStatus2& status) {
  return hasMap(150, status) ? contentMap_->getAreaSize(area, status) : 0;
}

void tEEPROM::setReadMode(tStatus2& status) {
  if (hasDevice(163, status)) device_->setReadMode(status);
}

void tEEPROM::setWriteMode(tStatus2& status) {
  if (hasDevice(176, status)) device_->setWriteMode(status);
}

void tEEPROM::setIdleMode(tStatus2& status) {
  if (hasDevice(189, status)) device_->setIdleMode(status);
}

void tEEPROM::commit(tStatus2& status) {
  if (hasDevice(203, status)) device_->commit(status);
}

void tEEPROM::refresh(tStatus2& status) {
  if (hasDevice(216, status)) device_->refresh(status);
}

void tEEPROM::reload(tStatus2& status) {
  if (hasDevice(229, status)) device_->reload(status);
}

void tEEPROM::eraseRange(u32 address, u32 length, tStatus2& status) {
  if (hasDevice(242, status)) device_->eraseRange(address, length, byteOrder_, status);
}

void tEEPROM::writeBytes(u32 address, tConstBytes bytes, tStatus2& status) {
  if (hasDevice(255, status)) device_->writeBytes(address, bytes, byteOrder_, status);
}

void tEEPROM::readBytes(u32 address, tBytes bytes, tStatus2& status) {
  if (hasDevice(281, status)) device_->readBytes(address, bytes, byteOrder_, status);
}

void tEEPROM::writeValue(u32 address, tConstBytes bytes, tStatus2& status) {
  if (hasDevice(268, status)) device_->writeValue(address, bytes, byteOrder_, status);
}

void tEEPROM::readValue(u32 address, tBytes bytes, tStatus2& status) {
  if (hasDevice(294, status)) device_->readValue(address, bytes, byteOrder_, status);
}

void tEEPROM::readValues(u32 address, u8* buffer, u32 elementSize, u32 count, tStatus2& status) {
  if (!hasDevice(308, status)) return;
  // No buffer bounds the count of empty values, and each of them would be the same read.
  if (elementSize == 0) count = std::min(count, 1U);
  for (; count != 0 && status.isNotFatal(); --count, address += elementSize, buffer += elementSize) {
    device_->readValue(address, {buffer, elementSize}, byteOrder_, status);
  }
}

tFieldLocation tEEPROM::locate(const tChannelField& field, tStatus2& status) const {
  return contentMap_->locateChannelField(field, status);
}

tFieldLocation tEEPROM::locate(u32 field, tStatus2& status) const { return contentMap_->locateField(field, status); }

tFieldLocation tEEPROM::locate(tWordField field, tStatus2& status) const {
  return contentMap_->locateWordField(field.id, status);
}

template <class tField, class tMove>
void tEEPROM::access(const tField& field, size_t length, tLines lines, tStatus2& status, tMove move) {
  if (!hasMap(lines.missingPart, status) || !hasDevice(lines.missingPart, status)) return;
  const tFieldLocation location = locate(field, status);
  const bool fits = std::is_same_v<tField, tWordField> ? length <= location.size : length == location.size;
  if (!fits) setTStatus2(status, kBadDataSize, {kSource, lines.badSize});
  if (status.isNotFatal()) move(location);
}

template <class tField, class tOperation, class tSpan>
void tEEPROM::moveWhole(const tField& field, tOperation operation, tSpan bytes, tLines lines, tStatus2& status) {
  access(field, bytes.size(), lines, status,
         [&](tFieldLocation location) { (device_->*operation)(location.address, bytes, byteOrder_, status); });
}

void tEEPROM::writeChannelCalibrationFieldBytes(const tChannelField& field, tConstBytes bytes, tStatus2& status) {
  moveWhole(field, &iEEPROMDevice::writeBytes, bytes, {336, 345}, status);
}

void tEEPROM::readChannelCalibrationFieldBytes(const tChannelField& field, tBytes bytes, tStatus2& status) {
  moveWhole(field, &iEEPROMDevice::readBytes, bytes, {367, 376}, status);
}

void tEEPROM::writeChannelCalibrationField(const tChannelField& field, tConstBytes bytes, tStatus2& status) {
  moveWhole(field, &iEEPROMDevice::writeValue, bytes, {398, 407}, status);
}

void tEEPROM::readChannelCalibrationField(const tChannelField& field, tBytes bytes, tStatus2& status) {
  moveWhole(field, &iEEPROMDevice::readValue, bytes, {429, 438}, status);
}

void tEEPROM::writeFieldBytesById(u32 field, tConstBytes bytes, tStatus2& status) {
  moveWhole(field, &iEEPROMDevice::writeBytes, bytes, {458, 467}, status);
}

void tEEPROM::readFieldBytesById(u32 field, tBytes bytes, tStatus2& status) {
  moveWhole(field, &iEEPROMDevice::readBytes, bytes, {481, 490}, status);
}

void tEEPROM::writeFieldById(u32 field, tConstBytes bytes, tStatus2& status) {
  moveWhole(field, &iEEPROMDevice::writeValue, bytes, {504, 513}, status);
}

void tEEPROM::readFieldById(u32 field, tBytes bytes, tStatus2& status) {
  moveWhole(field, &iEEPROMDevice::readValue, bytes, {527, 537}, status);
}

void tEEPROM::writeUnits(u32 address, size_t length, tConstBytes bytes, tStatus2& status) {
  for (u32 offset = 0; offset < length; offset += kUnitSize) {
    tUnit unit{};
    for (u32 i = 0; i < kUnitSize && offset + i < bytes.size(); ++i) unit[i] = bytes[offset + i];
    device_->writeValue(address + offset, unit, byteOrder_, status);
  }
}

void tEEPROM::readUnits(tWordField field, tRead read, tBytes bytes, tLines lines, tStatus2& status) {
  access(field, bytes.size(), lines, status, [&](tFieldLocation location) {
    for (u32 offset = 0; offset < bytes.size(); offset += kUnitSize) {
      tUnit unit{};
      (device_->*read)(location.address + offset, unit, byteOrder_, status);
      if (status.isFatal()) return;
      std::copy_n(unit.begin(), std::min<size_t>(kUnitSize, bytes.size() - offset), bytes.begin() + offset);
    }
  });
}

void tEEPROM::eraseAndWriteWordFieldById(u32 field, tConstBytes bytes, tStatus2& status) {
  access(tWordField{field}, bytes.size(), {554, 566}, status, [&](tFieldLocation location) {
    writeUnits(location.address, location.size, kUnfinishedMark, status);
    device_->commit(status);
    writeUnits(location.address, bytes.size(), bytes, status);
    device_->commit(status);
  });
}

void tEEPROM::writeWordFieldById(u32 field, tConstBytes bytes, tStatus2& status) {
  access(tWordField{field}, bytes.size(), {633, 645}, status,
         [&](tFieldLocation location) { writeUnits(location.address, location.size, bytes, status); });
}

void tEEPROM::readWordFieldBytesById(u32 field, tBytes bytes, tStatus2& status) {
  readUnits({field}, &iEEPROMDevice::readBytes, bytes, {608, 617}, status);
}

void tEEPROM::readWordFieldById(u32 field, tBytes bytes, tStatus2& status) {
  readUnits({field}, &iEEPROMDevice::readValue, bytes, {668, 677}, status);
}

void tEEPROM::copySection(tStatus2& status) {
  constexpr u32 kLine = 790;
  if (!hasMap(kLine, status) || !hasDevice(kLine, status)) return;
  iEEPROMContentMap& map = *contentMap_;
  const u32 size = map.getSectionSize(kCalibrationSection, status);
  const u32 source = map.getSectionAddress(kCalibrationSection, status);
  const u32 target = map.getSectionAddress(kSecondCalibrationSection, status);
  const u32 selected = map.getSelectedSection(status);
  if (map.getSectionSize(kSecondCalibrationSection, status) < size) setTStatus2(status, kBadDataSize, {kSource, kLine});
  tSequence<u8> buffer = allocateBuffer(size, status, {kSource, kLine});
  if (status.isFatal()) return;

  map.selectSection(kCalibrationSection, status);
  device_->readBytes(source, buffer, byteOrder_, status);
  map.selectSection(kSecondCalibrationSection, status);
  device_->writeValue(target, buffer, byteOrder_, status);
  device_->commit(status);
  runMerged(status, [&](tStatus2& step) { map.selectSection(selected, step); });
}

}  // namespace nQelPellam100
