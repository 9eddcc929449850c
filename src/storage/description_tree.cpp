#include "storage/description_tree.h"

#include "frame/device_codes.h"
#include "storage/buffer.h"
#include "storage/crc.h"

namespace nQelPellam100 {
namespace {

constexpr char kRootSource[] = "tZorbelRootNode";
constexpr char kNodeSource[] = "tKRX9EEPROMDeviceSpecificNode";

// The root: the address of a selector word, and the two list heads that its lowest bit chooses between.
constexpr u32 kSelectorPointer = 12;
constexpr u32 kFirstRoot = 16;
constexpr u32 kSecondRoot = 20;
constexpr u32 kSelectSecondRoot = 1;

// Every node begins with a link and a type.
constexpr u32 kTypeOffset = 2;
constexpr u32 kHeaderSize = 4;
constexpr u16 kDeviceSpecificType = 1;
constexpr u32 kLinkKindMask = 3;
constexpr u32 kAbsoluteLink = 0;
constexpr u32 kRelativeLink = 2;

// The device-specific node goes on with a length, which counts from its own word up to the CRC, and a format.
constexpr u32 kLengthOffset = 4;
constexpr u32 kFormatOffset = 8;
constexpr u32 kEntriesOffset = 12;
constexpr u32 kEmptyLength = kEntriesOffset - kLengthOffset;
constexpr u32 kTrailerSize = 4;  // the CRC takes a whole word
constexpr u32 kNarrowFormat = 3;
constexpr u32 kWideFormat = 4;

u32 keyWidthOf(u32 format, tStatus2& status) {
  if (format == kNarrowFormat) return sizeof(u16);
  if (format == kWideFormat) return sizeof(u32);
  setTStatus2(status, format != 0 && format < kNarrowFormat ? kStorageFormatObsolete : kStorageFault,
              {kNodeSource, __LINE__});
  return 0;
}

}  // namespace

u32 tZorbelRootNode::getFirstNodeAddress(tStatus2& status) const {
  const u32 selector = readNumber<u32>(device_, readNumber<u32>(device_, kSelectorPointer, status), status);
  const u32 root = readNumber<u32>(device_, selector & kSelectSecondRoot ? kSecondRoot : kFirstRoot, status);
  return status.isFatal() ? kNoNode : root;
}

u32 tZorbelRootNode::findDeviceSpecificNode(tStatus2& status) const {
  u32 address = getFirstNodeAddress(status);
  // A list with more nodes than the store has room for runs in a circle.
  for (u32 left = storageBytes_ / kHeaderSize; left != 0; --left) {
    if (address == 0 || u64{address} + kHeaderSize > storageBytes_) break;
    const u32 link = readNumber<u16>(device_, address, status);
    const u16 type = readNumber<u16>(device_, address + kTypeOffset, status);
    if (status.isFatal()) break;
    if (type == kDeviceSpecificType) return address;

    const u32 kind = link & kLinkKindMask;
    if (kind != kAbsoluteLink && kind != kRelativeLink) break;
    address = (kind == kRelativeLink ? address : 0) + (link & ~kLinkKindMask);
  }
  setTStatus2(status, kStorageFault, {kRootSource, __LINE__});
  return kNoNode;
}

tKRX9EEPROMDeviceSpecificNode::tKRX9EEPROMDeviceSpecificNode(u32 address, iEEPROMDevice& device,
                                                             const tDeviceCaps& caps, tStatus2& status)
    : device_(device) {
  device.setReadMode(status);
  const u32 length = readNumber<u32>(device, address + kLengthOffset, status);
  if (length < kEmptyLength || u64{address} + kLengthOffset + length + kTrailerSize > caps.storageBytes) {
    setTStatus2(status, kStorageCorrupt, {kNodeSource, __LINE__});
  }
  if (status.isFatal()) return;

  const u16 storedCRC = readNumber<u16>(device, address + kLengthOffset + length, status);
  tSequence<u8> payload = allocateBuffer(length - sizeof length, status, {kNodeSource, __LINE__});
  device.readBytes(address + kFormatOffset, payload, kStoredOrder, status);
  if (tCRC::computeOverRange(payload, status) != storedCRC)
    setTStatus2(status, kStorageCorrupt, {kNodeSource, __LINE__});

  const u32 keyWidth = keyWidthOf(readNumber<u32>(device, address + kFormatOffset, status), status);
  if (status.isFatal()) return;
  keyWidth_ = keyWidth;
  entriesStart_ = address + kEntriesOffset;
  entryCount_ = (length - kEmptyLength) / (2 * keyWidth);
}

tKRX9EEPROMDeviceSpecificNode tKRX9EEPROMDeviceSpecificNode::find(iEEPROMDevice& device, const tDeviceCaps& caps,
                                                                  tStatus2& status) {
  return {tZorbelRootNode(device, caps).findDeviceSpecificNode(status), device, caps, status};
}

u32 tKRX9EEPROMDeviceSpecificNode::readWord(u32 address, tStatus2& status) const {
  return keyWidth_ == sizeof(u16) ? readNumber<u16>(device_, address, status)
                                  : readNumber<u32>(device_, address, status);
}

u32 tKRX9EEPROMDeviceSpecificNode::getValue(tNodeKey key, tStatus2& status) const {
  for (u32 entry = 0; entry < entryCount_ && status.isNotFatal(); ++entry) {
    const u32 address = entriesStart_ + entry * 2 * keyWidth_;
    const u32 entryKey = readWord(address, status);
    const u32 value = readWord(address + keyWidth_, status);
    if (status.isNotFatal() && entryKey == static_cast<u32>(key)) return value;
  }
  return status.isFatal() ? 0 : kAbsent;
}

}  // namespace nQelPellam100
