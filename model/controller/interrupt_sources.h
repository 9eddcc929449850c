#pragma once

#include <span>

#include "model/controller/endpoint.h"

namespace model {

// The bits by which a block's command registers address one interrupt source; 0 where it has none.
struct tInterruptCommandBits {
  u32 source;
  u32 enable;
  u32 disable;
  u32 acknowledge;
};

// One block's share of a 16-bit interrupt status word; a member of the device that owns the sources. A source shows in
// the word while it is enabled and pending, and stays pending until it is acknowledged. Blocks may share a word.
class tInterruptSources {
 public:
  // `byteOffset` counts from the endpoint's first word. The table, if any, must outlive the object.
  tInterruptSources(tEndpoint& endpoint, u32 byteOffset, std::span<const tInterruptCommandBits> table = {});
  ~tInterruptSources();
  tInterruptSources(const tInterruptSources&) = delete;
  tInterruptSources& operator=(const tInterruptSources&) = delete;

  // These take masks of status-word bits: raise(bit(9) | bit(13)).
  void raise(u32 sources);
  void acknowledge(u32 sources);
  void enable(u32 sources);
  void disable(u32 sources);

  // These take the value written to a command register and decode it by the table.
  void writeEnableAndAcknowledge(u32 value);
  void writeEnable(u32 value) { enable(decode(value, &tInterruptCommandBits::enable)); }
  void writeDisable(u32 value) { disable(decode(value, &tInterruptCommandBits::disable)); }
  void writeAcknowledge(u32 value) { acknowledge(decode(value, &tInterruptCommandBits::acknowledge)); }

  u32 pending() const { return pending_; }
  u32 enabled() const { return enabled_; }
  u16 statusWord() const { return static_cast<u16>(pending_ & enabled_); }
  u32 byteOffset() const { return byteOffset_; }
  // Where the word lies in the status block, as the driver has placed its endpoint's words.
  u32 blockOffset() const;

  // Sources whose events are lost.
  u32 withheld = 0;

 private:
  u32 decode(u32 value, u32 tInterruptCommandBits::*column) const;

  tEndpoint& endpoint_;
  u32 byteOffset_;
  std::span<const tInterruptCommandBits> table_;
  u32 pending_ = 0;
  u32 enabled_ = 0;
};

}  // namespace model
