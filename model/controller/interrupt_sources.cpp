/*
 * Keeps the pending and enabled bits of a block's interrupt sources, and tells the endpoint when
 * an event or an enable makes one show. Values from command registers are first decoded into
 * source masks, which the mask functions then apply under the board's lock.
 */
#include "model/controller/interrupt_sources.h"

#include <vector>

namespace model {

tInterruptSources::tInterruptSources(tEndpoint& endpoint, u32 byteOffset, std::span<const tInterruptCommandBits> table)
    : endpoint_(endpoint), byteOffset_(byteOffset), table_(table) {
  // The endpoint holds a bare pointer until the destructor removes it, so it must outlive this
  // object.
  endpoint_.sources_.push_back(this);
}

tInterruptSources::~tInterruptSources() { std::erase(endpoint_.sources_, this); }

u32 tInterruptSources::blockOffset() const { return endpoint_.placement() + byteOffset_; }

void tInterruptSources::raise(u32 sources) {
  const auto lock = endpoint_.board().lock();
  sources &= ~withheld;
  pending_ |= sources;
  if (sources & enabled_) endpoint_.statusChanged();
}

void tInterruptSources::acknowledge(u32 sources) {
  const auto lock = endpoint_.board().lock();
  pending_ &= ~sources;
}

void tInterruptSources::enable(u32 sources) {
  const auto lock = endpoint_.board().lock();
  // Only pending sources that this call newly enables matter: with 1 enabled and 3 pending,
  // enabling 3 uncovers 2.
  const u32 uncovered = sources & ~enabled_ & pending_;
  enabled_ |= sources;
  if (uncovered) endpoint_.statusChanged();
}

void tInterruptSources::disable(u32 sources) {
  const auto lock = endpoint_.board().lock();
  enabled_ &= ~sources;
}

// The acknowledge acts first, so that one write can enable a source without letting a stale event through.
void tInterruptSources::writeEnableAndAcknowledge(u32 value) {
  writeAcknowledge(value);
  writeEnable(value);
}

u32 tInterruptSources::decode(u32 value, u32 tInterruptCommandBits::*column) const {
  u32 sources = 0;
  for (const tInterruptCommandBits& row : table_) {
    // A 0 in the column never matches, so such a source ignores this command.
    if (value & row.*column) sources |= bit(row.source);
  }
  return sources;
}

}  // namespace model
