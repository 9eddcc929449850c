#pragma once

#include <qel/broker/writer.h>

#include <span>

#include "frame/namespaces.h"

namespace nQelPellam100 {

/// Writes the big-endian wire form into the caller's bytes and never allocates. What does not fit is cut where the
/// buffer ends, with kEndOfBufferWarning.
class tArrayWriter final : public tEncodingWriter<iDataWriter> {
 public:
  explicit tArrayWriter(std::span<u8> buffer) : buffer_(buffer) {}

  size_t used() const { return used_; }

 private:
  void writeInteger(u64 value, u32 width, i32& status) override;

  std::span<u8> buffer_;
  size_t used_ = 0;
};

}  // namespace nQelPellam100
