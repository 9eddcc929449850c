#pragma once

#include <functional>
#include <utility>

#include "model/core/board.h"

namespace model {

// A block of hardware on a board. Its constructor claims its registers, at offsets from the block's base:
//
//   onWrite<u32>(kCommand, [this](u32 value) { command(value); });
//   onRead<u16>(kStatus, [this] { return status(); });
//   storage(kScratch, scratch_);
//
// The type gives the access width. Switches that make a handshake fail are public members.
class tDevice {
 public:
  virtual ~tDevice() = default;
  tDevice(const tDevice&) = delete;
  tDevice& operator=(const tDevice&) = delete;

  tBoard& board() const { return board_; }
  u32 base() const { return base_; }

  // The record of the `size` bytes from this block's base, with offsets from that base.
  tAccesses writes(u32 size) const { return board_.writes({base_, size}); }
  tAccesses accesses(u32 size) const { return board_.accesses({base_, size}); }

 protected:
  explicit tDevice(tBoard& board, u32 base = 0) : board_(board), base_(base) {}

  template <class T>
  void onRead(u32 offset, std::function<T()> reader) {
    board_.decoder().claimRead(base_ + offset, 8 * sizeof(T), std::move(reader));
  }

  template <class T>
  void onWrite(u32 offset, std::function<void(T)> writer) {
    board_.decoder().claimWrite(base_ + offset, 8 * sizeof(T),
                                [writer = std::move(writer)](u64 value) { writer(static_cast<T>(value)); });
  }

  // A register that reads a member and ignores writes.
  template <class T>
  void readable(u32 offset, const T& member) {
    onRead<T>(offset, [&member] { return member; });
  }
  template <class T>
  void readable(u32 offset, const T&& temporary) = delete;

  // A register whose writes land in a member and cannot be read back.
  template <class T>
  void writable(u32 offset, T& member) {
    onWrite<T>(offset, [&member](T value) { member = value; });
  }

  // A register that reads back what was written.
  template <class T>
  void storage(u32 offset, T& member) {
    readable(offset, member);
    writable(offset, member);
  }

  // A memory-like window that takes accesses of any width; the handlers get offsets from `offset`.
  void onRange(u32 offset, u32 size, tDecoder::tRangeReader reader, tDecoder::tRangeWriter writer) {
    board_.decoder().claimRange({base_ + offset, size}, std::move(reader), std::move(writer));
  }

  tSchedule& schedule() const { return board_.schedule(); }

 private:
  tBoard& board_;
  u32 base_;
};

}  // namespace model
