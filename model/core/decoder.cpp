/*
 * Routes each register access to the handlers that claimed it. A claim for the exact offset and
 * width comes first; only without one are the ranges that contain the offset tried. Handlers may
 * share a register: reads OR their answers together, and writes reach them in the order of their
 * claims.
 */
#include "model/core/decoder.h"

#include <utility>

namespace model {

void tDecoder::claimRead(u32 offset, u32 bits, tReader reader) {
  readers_[key(offset, bits)].push_back(std::move(reader));
}

void tDecoder::claimWrite(u32 offset, u32 bits, tWriter writer) {
  writers_[key(offset, bits)].push_back(std::move(writer));
}

void tDecoder::claimRange(tWindow window, tRangeReader reader, tRangeWriter writer) {
  ranges_.push_back({window, std::move(reader), std::move(writer)});
}

u64 tDecoder::read(u32 offset, u32 bits) const {
  u64 value = 0;
  if (const auto claim = readers_.find(key(offset, bits)); claim != readers_.end()) {
    for (const tReader& reader : claim->second) value |= reader();
  } else {
    for (const tRange& range : ranges_) {
      // Range handlers see offsets from their window's base: with base 0x100, offset 0x104 arrives
      // as 4.
      if (range.window.contains(offset)) value |= range.reader(offset - range.window.base, bits);
    }
  }
  // A register that nobody claimed reads 0.
  return value & widthMask(bits);
}

void tDecoder::write(u32 offset, u32 bits, u64 value) const {
  if (const auto claim = writers_.find(key(offset, bits)); claim != writers_.end()) {
    for (const tWriter& writer : claim->second) writer(value);
  } else {
    for (const tRange& range : ranges_) {
      if (range.window.contains(offset)) range.writer(offset - range.window.base, bits, value);
    }
  }
}

}  // namespace model
