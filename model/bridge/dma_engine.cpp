/*
 * Walks a list in host memory that says where a channel's data goes or comes from. A start command
 * sets the first chunk; transfers then use up entries, fetching the next when one is spent, until
 * the channel is stopped or no usable entry is left. Both directions share this walk and differ
 * only in the copy step. Events reach the interrupt ring only if the driver has enabled them.
 */
#include "model/bridge/dma_engine.h"

#include <algorithm>

#include "model/bridge/identity.h"
#include "model/bridge/interrupt_ring.h"

namespace model {
namespace {

constexpr u32 kStart = bit(0);
constexpr u32 kStop = bit(1);
constexpr u32 kArmByteCount = bit(25);

constexpr u32 kReady = bit(14);

constexpr u32 kByteCountEvent = bit(25);
constexpr u32 kStoppedEvent = bit(26);  // assumed: any of bits 27, 26 and 15 ends a run

// A chunk's header, which describes the next chunk, has the form of an entry.
struct tListEntry {
  u32 size;
  u32 flags;
  u64 address;
};

}  // namespace

tDMAChannel::tDMAChannel(tBoard& board, u32 base, u32 number) : tDevice(board, base), number_(number) {
  writable(0x48, listAddress_);
  writable(0x50, listBytes_);
  storage(0x54, eventEnables_);
  onWrite<u32>(0x58, [this](u32 value) { command(value); });
  onRead<u32>(0x60, [this] { return running_ && !neverReady ? kReady : 0; });
  writable(0x90, byteCountTarget_);
  readable(0xA0, bytesMoved_);  // assumed meaning
}

void tDMAChannel::command(u32 value) {
  // Start is handled before the other bits, because it clears the arming: one write can then start
  // and arm.
  if (value & kStart) {
    running_ = true;
    bytesMoved_ = 0;
    byteCountArmed_ = false;
    chunk_ = {listAddress_, listBytes_};
    // Skips the header at the front of the chunk, so entries begin at byte 16.
    chunkCursor_ = sizeof(tListEntry);
    entry_ = {};
  }
  if (value & kStop) stop();
  if (value & kArmByteCount) {
    byteCountArmed_ = true;
    // The target may have been reached before arming, and then the event is due at once.
    checkByteCount();
  }
}

void tDMAChannel::stop() {
  // Keeps a second stop from posting a second event.
  if (!running_) return;
  running_ = false;
  if (!neverReportsStop) post(kStoppedEvent);
}

size_t tDMAChannel::writeToHost(std::span<const u8> bytes) {
  return move(bytes.size(),
              [&](u64 address, size_t done, size_t size) { board().writeMemory(address, &bytes[done], size); });
}

size_t tDMAChannel::readFromHost(std::span<u8> bytes) {
  return move(bytes.size(),
              [&](u64 address, size_t done, size_t size) { board().readMemory(address, &bytes[done], size); });
}

size_t tDMAChannel::move(size_t count, const std::function<void(u64, size_t, size_t)>& copy) {
  size_t done = 0;
  while (running_ && done < count) {
    if (entry_.size == 0 && !fetchEntry()) {
      stop();
      break;
    }
    const u32 size = static_cast<u32>(std::min<size_t>(entry_.size, count - done));
    copy(entry_.address, done, size);
    // What is left stays for the next call: 1000 bytes out of a 4096-byte entry leave 3096.
    entry_ = {entry_.address + size, entry_.size - size};
    done += size;
    bytesMoved_ += size;
  }
  checkByteCount();
  return done;
}

// False at the end of the list, and for an empty chunk or entry, which the chip cannot use.
bool tDMAChannel::fetchEntry() {
  // A used-up chunk leads to the next through its own header. A chunk of 48 bytes holds two
  // entries, and its header is read once the cursor stands at 48.
  if (chunkCursor_ >= chunk_.size) {
    const auto header = board().load<tListEntry>(chunk_.address);
    chunk_ = {header.address, header.size};
    chunkCursor_ = sizeof(tListEntry);
  }
  if (chunkCursor_ + sizeof(tListEntry) > chunk_.size) return false;
  const auto entry = board().load<tListEntry>(chunk_.address + chunkCursor_);
  chunkCursor_ += sizeof entry;
  entry_ = {entry.address, entry.size};
  return entry.size != 0;
}

void tDMAChannel::checkByteCount() {
  if (!byteCountArmed_ || bytesMoved_ < byteCountTarget_) return;
  byteCountArmed_ = false;
  post(kByteCountEvent);
}

void tDMAChannel::post(u32 event) {
  if (eventEnables_ & event) board().get<tInterruptRing>().postSourceEvent(number_, event);
}

tDMAEngine::tDMAEngine(tBoard& board) : tDevice(board) {
  const auto& identity = board.get<tBridgeIdentity>();
  for (u32 n = 0; n < identity.dmaChannelCount(); ++n) {
    // The index n gives both the channel's place in the registers and the number its events are
    // posted under.
    channels_.push_back(
        std::make_unique<tDMAChannel>(board, identity.firstDMAChannel + n * identity.dmaChannelSize(), n));
  }
}

}  // namespace model
