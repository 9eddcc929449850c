#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "model/core/access.h"
#include "model/core/decoder.h"
#include "model/core/schedule.h"
#include "platform/hosted/kernel/hardware.h"

namespace model {

class tDevice;

// One modelled module: a register space, the devices that answer in it, their time, and a record of every access.
// Offsets count from the start of the BAR.
class tBoard {
 public:
  explicit tBoard(u32 barSize = 0x40000);
  ~tBoard();
  tBoard(const tBoard&) = delete;
  tBoard& operator=(const tBoard&) = delete;

  u32 barSize() const { return barSize_; }

  // ---- Composition

  // Builds a T(board, arguments...). Devices are destroyed in reverse order, so each may refer to earlier ones.
  template <class T, class... tArguments>
  T& add(tArguments&&... arguments) {
    auto* device = new T(*this, std::forward<tArguments>(arguments)...);
    adopt(&kTypeKey<T>, device);
    return *device;
  }

  // The n-th device that was added as exactly a T; `get` ends the program when there is none.
  template <class T>
  T* find(size_t n = 0) const {
    return static_cast<T*>(lookUp(&kTypeKey<T>, n));
  }
  template <class T>
  T& get(size_t n = 0) const {
    T* device = find<T>(n);
    if (device == nullptr) missing(__PRETTY_FUNCTION__);
    return *device;
  }

  // ---- The host's side

  u64 read(u32 offset, u32 bits);
  void write(u32 offset, u32 bits, u64 value);
  // `interrupt` is called at each rising edge of the interrupt line. A board that is not connected cannot reach memory.
  void connect(std::function<void()> interrupt);
  void advanceTo(tTime time);
  std::optional<tTime> nextDueTime();

  // ---- The devices' side

  tDecoder& decoder() { return decoder_; }
  tSchedule& schedule() { return schedule_; }
  // A read by the hardware itself: it is not recorded.
  u64 peek(u32 offset, u32 bits);
  void setInterruptLine(bool asserted);
  void readMemory(u64 busAddress, void* bytes, size_t size);
  void writeMemory(u64 busAddress, const void* bytes, size_t size);
  template <class T>
  T load(u64 busAddress) {
    T value{};
    readMemory(busAddress, &value, sizeof value);
    return value;
  }
  template <class T>
  void store(u64 busAddress, const T& value) {
    writeMemory(busAddress, &value, sizeof value);
  }

  // Accesses and timers run under this lock. A test takes it to touch a device while other threads use the board.
  [[nodiscard]] std::unique_lock<std::recursive_mutex> lock() const;

  // ---- The record. Offsets in the result count from the window's base.

  tAccesses accesses(tWindow window = {}) const;
  // Those made in one context. An interrupt's callbacks run on whichever thread takes it, and a thread that they wake
  // goes on while they finish, so only the accesses of one context keep an order that every run repeats.
  tAccesses accessesFrom(hosted::tContext context) const;
  tAccesses writes(tWindow window = {}) const;
  // The values written to one register, in order.
  std::vector<u64> writesTo(u32 offset) const;
  void clearRecord();
  void setRecording(bool recording) { recording_ = recording; }

  // ---- Faults that any register can have

  // Reads at `offset` show `value` in the bits of `mask`, whatever a device answers: a stuck handshake, a stuck bit of
  // a scratch register, an injected error flag or reading.
  void stick(u32 offset, u64 mask, u64 value);
  void stickHigh(u32 offset, u64 mask) { stick(offset, mask, mask); }
  void stickLow(u32 offset, u64 mask) { stick(offset, mask, 0); }
  void unstick(u32 offset);

  // Calls `observer` after every access of the host, for instance to raise an event between two reads.
  void observe(std::function<void(const tAccess&)> observer);

  // A module pulled from its slot reads all ones, takes no writes, and neither interrupts nor reaches host memory.
  void setPulled(bool pulled);

 private:
  struct tEntry {
    const void* type;
    std::unique_ptr<tDevice> device;
  };
  struct tStuckBits {
    u64 mask = 0;
    u64 value = 0;
  };

  // Not const, so that no linker folds two keys into one.
  template <class T>
  static inline char kTypeKey = 0;

  void adopt(const void* type, tDevice* device);
  tDevice* lookUp(const void* type, size_t n) const;
  [[noreturn]] static void missing(const char* what);
  bool reachesHost() const { return interrupt_ && !pulled_; }
  void note(const tAccess& access);

  const u32 barSize_;
  tDecoder decoder_;
  tSchedule schedule_;
  std::function<void()> interrupt_;
  bool interruptLine_ = false;
  bool pulled_ = false;
  bool recording_ = true;
  tAccesses record_;
  std::vector<hosted::tContext> contexts_;  // of each recorded access
  std::map<u32, tStuckBits> stuck_;
  std::function<void(const tAccess&)> observer_;
  std::vector<tEntry> devices_;
};

}  // namespace model
