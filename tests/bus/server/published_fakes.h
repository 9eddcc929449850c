/*
 * Stands in for a published memory and a published storage map, keeping the data in small byte
 * vectors. The operations that are logged add a line to a list supplied by the test, so two fakes
 * sharing one list also show the order between them. Data moves only while the status is not
 * fatal, and a range, key or size that does not fit sets an error instead.
 */
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "bus/server/regi_marshal.h"
#include "frame/device_codes.h"

using tCalls = std::vector<std::string>;

/// Sixteen bytes that note each operation that reaches them.
class tFakeMemory : public nQelPellam100::iRegMemory {
 public:
  using tData = nQelPellam100::tSequence<u8>;

  // Only a reference is kept, so the list must outlive the fake.
  explicit tFakeMemory(tCalls& calls) : calls_(calls) {}

  void flushRange(u32 address, u32 count, u32 force, tStatus2& status) override {
    note("flushRange " + std::to_string(address) + "+" + std::to_string(count), force, status);
  }
  void flushAll(u32 force, tStatus2& status) override { note("flushAll", force, status); }
  void setBytes(u32 address, const tData& data, tStatus2& status) override {
    if (note("setBytes", 0, status)) store(address, data, status);
  }
  void writeBytes(u32 address, const tData& data, u32 force, tStatus2& status) override {
    if (note("writeBytes", force, status)) store(address, data, status);
  }
  void getBytes(u32 address, u32 count, tData& data, tStatus2& status) override {
    if (note("getBytes", 0, status)) load(address, count, data);
  }
  void readBytes(u32 address, u32 count, tData& data, tStatus2& status) override {
    if (note("readBytes", 0, status)) load(address, count, data);
  }
  // Neither logged nor dependent on the status.
  u32 getSize(tStatus2&) override { return bytes.size(); }

  std::vector<u8> bytes = std::vector<u8>(16);

 private:
  bool note(const std::string& call, u32 force, const tStatus2& status) {
    // A call that arrives with a fatal status leaves no line, and the false result keeps its
    // caller from touching the bytes.
    if (status.isNotFatal()) calls_.push_back(call + (force == kForce ? " forced" : ""));
    return status.isNotFatal();
  }
  void store(u32 address, const tData& data, tStatus2& status) {
    // A range that does not fit is refused whole: four bytes at 14 would end at 18, past 16, and
    // nothing is copied.
    if (address + data.size() > bytes.size()) setTStatus2(status, nQelPellam100::kAddressOutOfRange);
    if (status.isNotFatal()) std::ranges::copy(data, bytes.begin() + address);
  }
  /// Stops at the end without a word.
  void load(u32 address, u32 count, tData& data) {
    // The sum is made in 64 bits so that a high address cannot wrap. Four bytes at 14 yield only
    // bytes 14 and 15, appended to what data already holds.
    for (u64 at = address; at < std::min<u64>(u64{address} + count, bytes.size()); ++at) data.append(bytes[at]);
  }

  tCalls& calls_;
};

/// A storage map with one field of three 2-byte elements.
class tFakeStorageMap : public nQelPellam100::iRegStorageMap {
 public:
  using tStatus = nQelPellam100::tStatus;
  static constexpr u32 kKey = 8;

  explicit tFakeStorageMap(tCalls& calls) : calls_(calls) {}

  const char* getCurrentVersion() const override { return current; }
  const char* getOldestCompatibleVersion() const override { return oldest; }
  void commit(bool force, tStatus&) override { calls_.push_back(force ? "commit forced" : "commit"); }
  // An end of 0 and the proper size of 2 always pass, so only the key and the incoming status
  // decide here.
  u64 getFieldCount(u32 key, tStatus& status) override { return accepts(key, 0, 2, status) ? 3 : 0; }
  u64 getFieldElementSize(u32 key, tStatus& status) override { return accepts(key, 0, 2, status) ? 2 : 0; }
  void writeFieldBytes(u32 key, u64 index, u64 count, const void* source, u64 size, tStatus& status) override {
    if (!accepts(key, index + count, size, status)) return;
    calls_.push_back("writeFieldBytes");
    // The index counts elements: two elements from index 1 fill bytes 2 to 5.
    std::memcpy(&bytes[index * size], source, count * size);
  }
  void readFieldBytes(u32 key, u64 index, u64 count, void* destination, u64 size, tStatus& status) override {
    // Reads copy without adding a line to the list.
    if (accepts(key, index + count, size, status)) std::memcpy(destination, &bytes[index * size], count * size);
  }

  // A test may point these at other text, which has to stay alive as long as the map uses it.
  const char* current = "";
  const char* oldest = "";
  std::vector<u8> bytes = std::vector<u8>(6);

 private:
  static bool accepts(u32 key, u64 end, u64 size, tStatus& status) {
    if (key != kKey) status.set(nQelPellam100::kFieldNotFound, tOrigin::here());
    // The end is one past the last element, so 3 is still allowed.
    if (end > 3) status.set(nQelPellam100::kElementOutOfRange, tOrigin::here());
    if (size != 2) status.set(nQelPellam100::kElementSizeMismatch, tOrigin::here());
    return status.isNotFatal();
  }

  tCalls& calls_;
};
