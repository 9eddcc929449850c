/*
 * Turns an EEPROM control request into a call on `tEEPROM`. A search of the command table finds
 * the handler, which decodes the head of the in block, measures the data or the room for it
 * against the block concerned, and hands the operation a view of those bytes. Most handlers are
 * instances of a few templates that take the member function as a parameter, so a further command
 * of a known shape needs only a row. Errors travel in the status; the bool result says whether the
 * code was known, not whether the command succeeded.
 */
#include "supervisors/calibration/eeprom_commands.h"
#include "supervisors/base/block_bytes.h"

namespace nQelVarnel100 {
namespace {

using namespace nEEPROMCommands;

/// The head of a transfer by address or by field identifier.
struct tNumberHead {
  // The two u32s that `read` consumes. `store` takes its data from this offset, so the two must
  // change together.
  static constexpr u32 kSize = 8;

  bool read(const tControlRequest& request, tStatus2& status) { return request.read(status, where, length); }

  u32 where = 0;
  u32 length = 0;
};

/// The head of a transfer of one channel's calibration field.
struct tSelectorHead {
  static constexpr u32 kSize = 36;
  static constexpr u32 kShortestBlock = 27;  // a longer one that is still too short fails in the reads

  bool read(const tControlRequest& request, tStatus2& status) {
    if (!request.needsIn(status)) return false;
    if (request.in->getBufferSize(status) < kShortestBlock) setTStatus2(status, kBadState, {kEEPROMCommandSource, 819});
    // The order of the reads is the layout of the block: code, kind and channel, then the minimum
    // and the maximum, each as value, exponent and unit, and last the index and the length.
    request.read(status, where.code, where.kind, where.channel);
    for (tPhysicalValue* end : {&range.minimum, &range.maximum})
      request.read(status, end->value, end->exponent, end->unit);
    where.range = &range;
    return request.read(status, where.index, length);
  }

  // After `read` its range points at the member below, so the head must stay in place until the
  // operation has returned. A copy would still point into the first head.
  tChannelField where;
  tPhysicalRange range;
  u32 length = 0;
};

// The shapes of a command. `kShortLine` is the origin of its refusal of a block that is too short for the data.

template <auto kOperation>
void plain(tEEPROM& eeprom, const tControlRequest&, tStatus2& status) {
  (eeprom.*kOperation)(status);
}

template <auto kQuery>
void query(tEEPROM& eeprom, const tControlRequest& request, tStatus2& status) {
  // The query runs while the arguments are evaluated, so `write` starts with any error that the
  // query left in the status.
  if (request.needsOut(status)) request.write(status, (eeprom.*kQuery)(status));
}

template <auto kSize, auto kAddress>
void locate(tEEPROM& eeprom, const tControlRequest& request, tStatus2& status) {
  u32 which = 0;
  if (!request.needsOut(status) || !request.read(status, which)) return;
  // Separate statements fix the order, size before address. As arguments of `write` the two calls
  // could run in either order.
  const u32 size = (eeprom.*kSize)(which, status);
  const u32 address = (eeprom.*kAddress)(which, status);
  request.write(status, size, address);
}

// Writes the data that follows the head in the in block. With a `tNumberHead` and a length of 4
// the data is bytes 8 to 11, so the block needs 12 bytes; behind a `tSelectorHead` it starts at
// byte 36.
template <auto kWrite, u32 kShortLine, class tHead = tNumberHead>
void store(tEEPROM& eeprom, const tControlRequest& request, tStatus2& status) {
  tHead head;
  if (!head.read(request, status)) return;
  const tBytes data = requireBytes(*request.in, tHead::kSize, head.length, {kEEPROMCommandSource, kShortLine}, status);
  (eeprom.*kWrite)(head.where, data, status);
}

// The length comes from the in block but is measured against the out block, which the data fills
// from its first byte.
template <auto kRead, u32 kShortLine, class tHead = tNumberHead>
void fetch(tEEPROM& eeprom, const tControlRequest& request, tStatus2& status) {
  tHead head;
  if (!request.needsOut(status) || !head.read(request, status)) return;
  const tBytes room = requireBytes(*request.out, 0, head.length, {kEEPROMCommandSource, kShortLine}, status);
  (eeprom.*kRead)(head.where, room, status);
}

void selectSection(tEEPROM& eeprom, const tControlRequest& request, tStatus2& status) {
  u32 section = 0;
  if (request.read(status, section)) eeprom.selectSection(section, status);
}

void readLayoutBlock(tEEPROM& eeprom, const tControlRequest& request, tStatus2& status) {
  u32 length = 0;
  if (!request.needsOut(status) || !request.read(status, length)) return;
  eeprom.readLayoutBlock(requireBytes(*request.out, 0, length, {kEEPROMCommandSource, 249}, status), status);
}

void readValues(tEEPROM& eeprom, const tControlRequest& request, tStatus2& status) {
  u32 address = 0;
  u32 elementSize = 0;
  u32 count = 0;
  if (!request.needsOut(status) || !request.read(status, address, elementSize, count)) return;
  // The product is taken in 64 bits: 0x10000 elements of 0x10000 bytes would wrap to 0 as a u32,
  // and a length of 0 would ask for no room at all.
  const tBytes room = requireBytes(*request.out, 0, u64{elementSize} * count, {kEEPROMCommandSource, 396}, status);
  eeprom.readValues(address, room.data(), elementSize, count, status);
}

// Not a `query`, because the word comes back through a reference and not as the result.
void readReservedWord(tEEPROM& eeprom, const tControlRequest& request, tStatus2& status) {
  if (!request.needsOut(status)) return;
  u32 word = 0;
  eeprom.readReservedWord(word, status);
  request.write(status, word);
}

void eraseRange(tEEPROM& eeprom, const tControlRequest& request, tStatus2& status) {
  // Only the head's layout is shared with the transfers. No data travels, so the length is the
  // extent of the erasure and is not measured against a block.
  tNumberHead range;
  if (range.read(request, status)) eeprom.eraseRange(range.where, range.length, status);
}

struct tCommand {
  u32 code;
  void (*run)(tEEPROM& eeprom, const tControlRequest& request, tStatus2& status);
};

// The codes are distinct, so the order of the rows is free; of two rows with one code the first
// would win. 272 and 287 have no row and end in false.
constexpr tCommand kCommands[] = {
    {kSelectSection, selectSection},
    {kGetSelectedSection, query<&tEEPROM::getSelectedSection>},
    {kLocateSection, locate<&tEEPROM::getSectionSize, &tEEPROM::getSectionAddress>},
    {kLocateArea, locate<&tEEPROM::getAreaSize, &tEEPROM::getAreaAddress>},
    {kGetReservedWord, query<&tEEPROM::getReservedWord>},
    {kReadLayoutBlock, readLayoutBlock},
    {kSetReadMode, plain<&tEEPROM::setReadMode>},
    {kSetWriteMode, plain<&tEEPROM::setWriteMode>},
    {kSetIdleMode, plain<&tEEPROM::setIdleMode>},
    {kWriteBytes, store<&tEEPROM::writeBytes, 304>},
    {kWriteValue, store<&tEEPROM::writeValue, 332>},
    {kReadBytes, fetch<&tEEPROM::readBytes, 353>},
    {kReadValue, fetch<&tEEPROM::readValue, 374>},
    {kReadValues, readValues},
    {kCommit, plain<&tEEPROM::commit>},
    {kRefresh, plain<&tEEPROM::refresh>},
    {kCopySection, plain<&tEEPROM::copySection>},
    {kWriteChannelCalibrationFieldBytes, store<&tEEPROM::writeChannelCalibrationFieldBytes, 445, tSelectorHead>},
    {kWriteChannelCalibrationField, store<&tEEPROM::writeChannelCalibrationField, 473, tSelectorHead>},
    {kReadChannelCalibrationFieldBytes, fetch<&tEEPROM::readChannelCalibrationFieldBytes, 504, tSelectorHead>},
    {kReadChannelCalibrationField, fetch<&tEEPROM::readChannelCalibrationField, 534, tSelectorHead>},
    {kWriteFieldBytesById, store<&tEEPROM::writeFieldBytesById, 561>},
    {kWriteFieldById, store<&tEEPROM::writeFieldById, 588>},
    {kReadFieldBytesById, fetch<&tEEPROM::readFieldBytesById, 615>},
    {kReadFieldById, fetch<&tEEPROM::readFieldById, 642>},
    {kEraseAndWriteWordFieldById, store<&tEEPROM::eraseAndWriteWordFieldById, 669>},
    {kWriteWordFieldById, store<&tEEPROM::writeWordFieldById, 696>},
    {kReadWordFieldBytesById, fetch<&tEEPROM::readWordFieldBytesById, 722>},
    {kReadWordFieldById, fetch<&tEEPROM::readWordFieldById, 749>},
    {kLoad, plain<&tEEPROM::load>},
    {kReadReservedWord, readReservedWord},
    {kEraseRange, eraseRange},
    {kReload, plain<&tEEPROM::reload>},
};

}  // namespace

bool runEEPROMCommand(tEEPROM& eeprom, const tControlRequest& request, tStatus2& status) {
  for (const tCommand& command : kCommands) {
    if (command.code != request.code) continue;
    command.run(eeprom, request, status);
    // True even when the command failed, so that the caller does not go on to treat the code as
    // unknown.
    return true;
  }
  return false;
}

}  // namespace nQelVarnel100
