#include <array>

#include "bus/server/regi_marshal.h"
#include "frame/device_codes.h"
#include "frame/property_status_description.h"

namespace nQelPellam100 {

using namespace nRegisterAccess;

/// One request in progress. Every handler reads all its arguments before it looks anything up, and a lookup under an
/// error finds nothing, so a short request changes nothing.
class tRegiMarshal::tRequest {
 public:
  tRequest(const tRegiMarshal& server, iObjectReader* reader, iDataWriter* writer, tStatus2& status)
      : server_(server), reader_(reader), writer_(writer), status_(status) {}

  /// False for a code that is no request.
  bool execute(u32 code);

 private:
  enum tBlocks : u32 { kArguments = 1 << 0, kReply = 1 << 1, kBoth = kArguments | kReply };
  enum class tFieldAction { kWrite, kRead, kFlush, kRefresh };
  enum tAddressing : bool { kPlain = false, kIndexed = true };

  struct tKind {
    tRequestCode code;
    tBlocks blocks;
    void (tRequest::*handler)();
  };

  /// A field request, decoded.
  struct tFieldAccess {
    tAddressing addressing;
    u32 id;
    u64 index;
    u64 value;
    u32 flags;
  };

  static const tKind kKinds[];

  void getProtocolVersion() { reply(kProtocolVersion); }
  template <tTable kTable>
  void getListLength();
  template <tTable kTable>
  void list();

  void flushByName();
  void flushRegisterMap();
  void flushMemory();
  void flushStorageMap();
  void flushEveryRegisterMap(u32 force);
  void flushEveryMemory(u32 force);
  void flushEveryStorageMap(u32 force);
  void commit(iRegStorageMap& map, u32 force);

  template <tFieldAction kAction, tAddressing kAddressing>
  void field() {
    accessField(kAction, kAddressing);
  }
  void accessField(tFieldAction action, tAddressing addressing);
  void writeField(iRegMap& map, const tFieldAccess& access);
  void readField(iRegMap& map, const tFieldAccess& access);
  void getFieldLayout();

  void writeMemory();
  void readMemory();
  void getMemorySize();

  template <u64 (iRegStorageMap::*kQuery)(u32, tStatus&)>
  void queryStorageField();
  void setElements();
  void getElements();

  template <class T>
  T read(T (iObjectReader::*operation)(i32&));
  tString readName() { return read(&iObjectReader::readString); }
  u32 readU32() { return read(&iObjectReader::readU32); }
  u64 readU64() { return read(&iObjectReader::readU64); }
  tSequence<u8> readBytes(u32 count);
  tSequence<u8> reserveBytes(u64 count);

  // The writer does nothing under an error.
  void reply(u32 value) { writer_->writeU32(value, status_.word()); }
  void replyBytes(std::span<const u8> bytes);

  void report(i32 code, u32 line = __builtin_LINE()) { setTStatus2(status_, code, {kServerSource, line}); }
  /// Flushing one kind of map by name records an absent one under a file word of its own.
  void reportAbsentMap(i32 code, u32 line = __builtin_LINE()) { setTStatus2(status_, code, {"tRegiMarshal", line}); }

  const tRegiMarshal& server_;
  iObjectReader* reader_;
  iDataWriter* writer_;
  tStatus2& status_;
};

// Arguments and replies.

/// The end of the block is only a warning to the reader, which then answers zeros that the tool never sent.
template <class T>
T tRegiMarshal::tRequest::read(T (iObjectReader::*operation)(i32&)) {
  if (status_.isFatal()) return {};
  i32 word = kSuccess;
  T value = (reader_->*operation)(word);
  if (word == kEndOfBufferWarning) report(kBadState);
  if (word < 0) setStatusCode(status_, word);
  return value;
}

/// Never without storage, because a storage map refuses a null buffer even for no elements.
tSequence<u8> tRegiMarshal::tRequest::reserveBytes(u64 count) {
  tSequence<u8> bytes;
  bytes.reserve(std::max<u64>(count, 1), status_, {kServerSource, __LINE__});
  return bytes;
}

/// The count is the tool's word, so nothing is reserved for it: the bytes grow the vector as they come, never beyond
/// the count, and where the block ends the request is cut short.
tSequence<u8> tRegiMarshal::tRequest::readBytes(u32 count) {
  tSequence<u8> bytes = reserveBytes(0);
  for (u32 i = 0; i < count && status_.isNotFatal(); ++i) {
    const u8 byte = read(&iObjectReader::readU8);
    if (bytes.size() == bytes.capacity()) {
      bytes.reserve(std::min<u64>(count, 2 * bytes.capacity()), status_, {kServerSource, __LINE__});
    }
    bytes.append(byte, status_, {kServerSource, __LINE__});
  }
  return bytes;
}

void tRegiMarshal::tRequest::replyBytes(std::span<const u8> bytes) {
  for (const u8 byte : bytes) writer_->writeU8(byte, status_.word());
}

// Name lists.

template <tRegiMarshal::tTable kTable>
void tRegiMarshal::tRequest::getListLength() {
  tString names;
  server_.listNames(kTable, names, status_);
  reply(static_cast<u32>(names.size()));
}

template <tRegiMarshal::tTable kTable>
void tRegiMarshal::tRequest::list() {
  tString names;
  server_.listNames(kTable, names, status_);
  writer_->writeString(names, status_.word());
}

// Flushing by name.

void tRegiMarshal::tRequest::commit(iRegStorageMap& map, u32 force) {
  if (status_.isFatal()) return;
  withRecord(status_, [&](tStatus& record) { map.commit(force == iRegMemory::kForce, record); });
}

void tRegiMarshal::tRequest::flushEveryRegisterMap(u32 force) {
  for (const auto& entry : server_.registerMaps_) entry.object->flushAll(force, status_);
}

void tRegiMarshal::tRequest::flushEveryMemory(u32 force) {
  for (const auto& entry : server_.memories_) entry.object->flushAll(force, status_);
}

void tRegiMarshal::tRequest::flushEveryStorageMap(u32 force) {
  for (const auto& entry : server_.storageMaps_) commit(*entry.object, force);
}

void tRegiMarshal::tRequest::flushByName() {
  const tString name = readName();
  const u32 force = readU32();
  if (status_.isFatal()) return;
  if (name == kEveryName) {
    flushEveryRegisterMap(force);
    flushEveryMemory(force);
    flushEveryStorageMap(force);
    return;
  }

  iRegMap* registerMap = server_.findRegMap(name, false, status_);
  iRegMemory* memory = server_.findMemory(name, false, status_);
  iRegStorageMap* storageMap = server_.findStorageMap(name, false, status_);
  if (!registerMap && !memory && !storageMap) report(kNameNotFound);
  if (registerMap) registerMap->flushAll(force, status_);
  if (memory) memory->flushAll(force, status_);
  if (storageMap) commit(*storageMap, force);
}

void tRegiMarshal::tRequest::flushRegisterMap() {
  const tString name = readName();
  const u32 force = readU32();
  if (status_.isFatal()) return;
  if (name == kEveryName) return flushEveryRegisterMap(force);
  if (iRegMap* map = server_.findRegMap(name, false, status_)) return map->flushAll(force, status_);
  reportAbsentMap(kRegisterMapNotFound);
}

void tRegiMarshal::tRequest::flushMemory() {
  const tString name = readName();
  const u32 address = readU32();
  const u32 count = readU32();
  const u32 force = readU32();
  if (status_.isFatal()) return;
  if (name == kEveryName) return flushEveryMemory(force);
  if (iRegMemory* memory = server_.findMemory(name, true, status_)) memory->flushRange(address, count, force, status_);
}

void tRegiMarshal::tRequest::flushStorageMap() {
  const tString name = readName();
  const u32 force = readU32();
  if (status_.isFatal()) return;
  if (name == kEveryName) return flushEveryStorageMap(force);
  if (iRegStorageMap* map = server_.findStorageMap(name, false, status_)) return commit(*map, force);
  reportAbsentMap(kStorageMapNotFound);
}

// Register maps.

void tRegiMarshal::tRequest::accessField(tFieldAction action, tAddressing addressing) {
  const bool indexed = addressing == kIndexed;
  const tString name = readName();
  tFieldAccess access{.addressing = addressing, .id = readU32()};
  if (indexed) access.index = readU64();
  if (action == tFieldAction::kWrite) access.value = indexed ? readU64() : readU32();
  access.flags = readU32();

  iRegMap* map = server_.findRegMap(name, true, status_);
  if (!map) return;
  access.id = map->translateFieldId(access.id, status_);
  if (status_.isFatal()) return;

  switch (action) {
    case tFieldAction::kWrite:
      return writeField(*map, access);
    case tFieldAction::kRead:
      return readField(*map, access);
    case tFieldAction::kFlush:
      if (indexed) return map->flushRegisterAt(access.id, access.index, status_, (access.flags & kForce) != 0);
      return map->flushRegister(access.id, status_, (access.flags & kForce) != 0);
    case tFieldAction::kRefresh:
      if ((access.flags & kGetOnly) == 0) report(kRefreshFlagMissingWarning);
      if (indexed) return map->refreshRegisterAt(access.id, access.index, status_);
      return map->refreshRegister(access.id, status_);
  }
}

void tRegiMarshal::tRequest::writeField(iRegMap& map, const tFieldAccess& access) {
  const bool setOnly = (access.flags & kSetOnly) != 0;
  const bool force = (access.flags & kForce) != 0;
  if (access.addressing == kIndexed) {
    if (setOnly) return map.setFieldAt(access.id, access.index, access.value, status_);
    return map.writeFieldAt(access.id, access.index, access.value, status_, force);
  }
  if (setOnly) return map.setField(access.id, static_cast<u32>(access.value), status_);
  map.writeField(access.id, static_cast<u32>(access.value), status_, force);
}

void tRegiMarshal::tRequest::readField(iRegMap& map, const tFieldAccess& access) {
  const bool getOnly = (access.flags & kGetOnly) != 0;
  if (access.addressing == kPlain) {
    return reply(getOnly ? map.getField(access.id, status_) : map.readField(access.id, status_));
  }
  const u64 value =
      getOnly ? map.getFieldAt(access.id, access.index, status_) : map.readFieldAt(access.id, access.index, status_);
  writer_->writeU64(value, status_.word());
}

void tRegiMarshal::tRequest::getFieldLayout() {
  const tString name = readName();
  const u32 id = readU32();
  iRegMap* map = server_.findRegMap(name, true, status_);
  if (!map) return;

  std::array<u8, iRegMap::kMostFields> kinds{};
  std::array<u64, iRegMap::kMostFields> masks{};
  const u32 count = map->getFieldLayout(id, kinds, masks, status_);
  reply(count);
  replyBytes({kinds.data(), count});
  for (const u64 mask : std::span(masks.data(), count)) writer_->writeU64(mask, status_.word());
}

// Memories.

void tRegiMarshal::tRequest::writeMemory() {
  const tString name = readName();
  const u32 address = readU32();
  const tSequence<u8> data = readBytes(readU32());
  const u32 flags = readU32();
  iRegMemory* memory = server_.findMemory(name, true, status_);
  if (!memory) return;
  if ((flags & kSetOnly) != 0) return memory->setBytes(address, data, status_);
  memory->writeBytes(address, data, (flags & kForce) != 0 ? iRegMemory::kForce : 0, status_);
}

void tRegiMarshal::tRequest::readMemory() {
  const tString name = readName();
  const u32 address = readU32();
  const u32 count = readU32();
  const u32 flags = readU32();
  iRegMemory* memory = server_.findMemory(name, true, status_);
  // The count is the tool's word: room is made only for a range that the memory holds.
  const bool held = memory && u64{address} + count <= memory->getSize(status_);
  tSequence<u8> data = reserveBytes(held ? count : 0);
  if (status_.isFatal()) return;

  if ((flags & kGetOnly) != 0) {
    memory->getBytes(address, count, data, status_);
  } else {
    memory->readBytes(address, count, data, status_);
  }
  if (data.size() != count) report(kShortMemoryRead);
  replyBytes(data);
}

void tRegiMarshal::tRequest::getMemorySize() {
  if (iRegMemory* memory = server_.findMemory(readName(), true, status_)) reply(memory->getSize(status_));
}

// Storage maps. A transfer's byte count is a 32-bit product; the map refuses the numbers that make it wrap.

template <u64 (iRegStorageMap::*kQuery)(u32, tStatus&)>
void tRegiMarshal::tRequest::queryStorageField() {
  const tString name = readName();
  const u32 key = readU32();
  iRegStorageMap* map = server_.findStorageMap(name, true, status_);
  if (!map) return;
  reply(static_cast<u32>(withRecord(status_, [&](tStatus& record) { return (map->*kQuery)(key, record); })));
}

void tRegiMarshal::tRequest::setElements() {
  const tString name = readName();
  const u32 key = readU32();
  const u32 count = readU32();
  const u32 elementSize = readU32();
  const tSequence<u8> data = readBytes(count * elementSize);
  const u32 flags = readU32();
  iRegStorageMap* map = server_.findStorageMap(name, true, status_);
  if ((flags & kSetOnly) == 0) report(kTransferFlagMissing);
  if (status_.isFatal()) return;
  withRecord(status_, [&](tStatus& record) { map->writeFieldBytes(key, 0, count, data.data(), elementSize, record); });
}

void tRegiMarshal::tRequest::getElements() {
  const tString name = readName();
  const u32 key = readU32();
  const u32 count = readU32();
  const u32 elementSize = readU32();
  const u32 flags = readU32();
  iRegStorageMap* map = server_.findStorageMap(name, true, status_);
  if ((flags & kGetOnly) == 0) report(kTransferFlagMissing);
  const u32 byteCount = count * elementSize;
  // Count and size are the tool's words. The map fills nothing unless they fit its field, so the field's bytes are
  // all the room it can need; asking for them reports nothing, as the transfer reports what is wrong.
  tStatus2 scratch;
  const u64 fieldBytes = !map ? 0 : withRecord(scratch, [&](tStatus& record) {
    return map->getFieldCount(key, record) * map->getFieldElementSize(key, record);
  });
  tSequence<u8> data = reserveBytes(std::min<u64>(byteCount, fieldBytes));
  if (status_.isFatal()) return;

  data.resize(std::min<u64>(byteCount, fieldBytes));
  withRecord(status_, [&](tStatus& record) { map->readFieldBytes(key, 0, count, data.data(), elementSize, record); });
  replyBytes(data);
}

// Dispatch.

constinit const tRegiMarshal::tRequest::tKind tRegiMarshal::tRequest::kKinds[] = {
    {kGetProtocolVersion, kReply, &tRequest::getProtocolVersion},
    {kFlushByName, kArguments, &tRequest::flushByName},
    {kWriteField, kArguments, &tRequest::field<tFieldAction::kWrite, kPlain>},
    {kReadField, kBoth, &tRequest::field<tFieldAction::kRead, kPlain>},
    {kWriteMemory, kArguments, &tRequest::writeMemory},
    {kReadMemory, kBoth, &tRequest::readMemory},
    {kGetRegisterMapListLength, kReply, &tRequest::getListLength<tTable::kRegisterMaps>},
    {kGetMemoryListLength, kReply, &tRequest::getListLength<tTable::kMemories>},
    {kListRegisterMaps, kReply, &tRequest::list<tTable::kRegisterMaps>},
    {kListMemories, kReply, &tRequest::list<tTable::kMemories>},
    {kGetMemorySize, kBoth, &tRequest::getMemorySize},
    {kFlushRegister, kArguments, &tRequest::field<tFieldAction::kFlush, kPlain>},
    {kRefreshRegister, kArguments, &tRequest::field<tFieldAction::kRefresh, kPlain>},
    {kFlushRegisterMap, kArguments, &tRequest::flushRegisterMap},
    {kFlushMemory, kArguments, &tRequest::flushMemory},
    {kFlushStorageMap, kArguments, &tRequest::flushStorageMap},
    {kGetStorageMapListLength, kReply, &tRequest::getListLength<tTable::kStorageMaps>},
    {kListStorageMaps, kReply, &tRequest::list<tTable::kStorageMaps>},
    {kGetElementCount, kBoth, &tRequest::queryStorageField<&iRegStorageMap::getFieldCount>},
    {kSetElements, kArguments, &tRequest::setElements},
    {kGetElements, kBoth, &tRequest::getElements},
    {kGetElementSize, kBoth, &tRequest::queryStorageField<&iRegStorageMap::getFieldElementSize>},
    {kWriteFieldAt, kArguments, &tRequest::field<tFieldAction::kWrite, kIndexed>},
    {kReadFieldAt, kBoth, &tRequest::field<tFieldAction::kRead, kIndexed>},
    {kFlushRegisterAt, kArguments, &tRequest::field<tFieldAction::kFlush, kIndexed>},
    {kRefreshRegisterAt, kArguments, &tRequest::field<tFieldAction::kRefresh, kIndexed>},
    {kGetFieldLayout, kBoth, &tRequest::getFieldLayout},
};

bool tRegiMarshal::tRequest::execute(u32 code) {
  const tKind* kind = std::ranges::find(kKinds, code, &tKind::code);
  if (kind == std::end(kKinds)) return false;
  if ((kind->blocks & kArguments) != 0 && !reader_) report(kNullArgument);
  if ((kind->blocks & kReply) != 0 && !writer_) report(kNullArgument);
  if (status_.isNotFatal()) (this->*kind->handler)();
  return true;
}

void tRegiMarshal::handleRequest(u32 code, bool& handled, iObjectReader* request, iDataWriter* reply,
                                 tStatus2& status) {
  handled = tRequest(*this, request, reply, status).execute(code);
  // Tools expect a description with every error.
  if (status.isFatal() && !status.getDescription()) status.setDescription(tPropertyStatusDescription());
}

}  // namespace nQelPellam100
