#pragma once

#include <qel/broker/writer.h>

#include <vector>

namespace hosted {

/// The writer of the user-mode side: collects the big-endian wire form, which `tObjectReader` reads.
class tByteWriter final : public nQelLisk100::tEncodingWriter<nQelLisk100::iObjectWriter> {
 public:
  const std::vector<u8>& bytes() const { return bytes_; }

 private:
  void writeInteger(u64 value, u32 width, i32&) override {
    while (width-- > 0) bytes_.push_back(static_cast<u8>(value >> (8 * width)));
  }

  std::vector<u8> bytes_;
};

}  // namespace hosted
