#pragma once

#include <initializer_list>
#include <span>

#include "primitives/channels/command_completion.h"

namespace nQelPellam100 {

/// Reads and writes the 1-Wire memory in which a sensor carries its data sheet (TEDS). The module's FPGA has an engine
/// that drives one channel's line, its port, at a time; a subclass knows the registers of one design of that engine.
///
/// Every operation blocks, gives kTEDSNotDetected without a sensor, and does nothing on a simulated device. Callers
/// run one at a time.
class tBaseTEDSHelper {
 public:
  /// The size of a part's ROM code and of its application register.
  static constexpr u32 kRegisterBytes = 8;
  using tRegisterBytes = std::span<u8, kRegisterBytes>;
  using tConstRegisterBytes = std::span<const u8, kRegisterBytes>;

  virtual ~tBaseTEDSHelper() = default;

  // Both start at address 0. The size of the part's memory tells which commands it speaks.
  void readMemory(u32 port, u32 memorySize, std::span<u8> destination, tStatus2& status);
  /// Each chunk is read back before it is copied into the memory; kTEDSWriteFailed ends the write there.
  void writeMemory(u32 port, u32 memorySize, std::span<const u8> source, tStatus2& status);

  void readROM(u32 port, tRegisterBytes destination, tStatus2& status);
  void readApplicationRegister(u32 port, tRegisterBytes destination, tStatus2& status);
  /// A part allows this once.
  void writeAndLockApplicationRegister(u32 port, tConstRegisterBytes source, tStatus2& status);
  bool isApplicationRegisterLocked(u32 port, tStatus2& status);

  /// For the handler of the engine's interrupt.
  const tCommandCompletion& getCompletion() const { return completion_; }

 protected:
  enum class tOperation : u32 { kReset = 0, kOpen = 1, kRead = 4, kWrite = 5, kClose = 6 };

  /// Where a design reports its two errors.
  struct tOrigins {
    tOrigin timeout;
    tOrigin noSensor;
  };

  tBaseTEDSHelper(const tOrigins& origins, bool simulated, tStatus2& status);

  // The engine's registers. None is touched under an error, and no transfer is longer than 32 bytes.
  /// Acknowledges a stale interrupt first.
  virtual void enableInterrupt(tStatus2& status) = 0;
  virtual void disableInterrupt(tStatus2& status) = 0;
  virtual void selectPort(u32 port, tStatus2& status) = 0;
  virtual void selectOperation(tOperation operation, tStatus2& status) = 0;
  virtual void setByteCount(u32 count, tStatus2& status) = 0;
  virtual void loadBytes(std::span<const u8> bytes, tStatus2& status) = 0;
  virtual void startOperation(tStatus2& status) = 0;
  virtual void fetchBytes(std::span<u8> bytes, tStatus2& status) = 0;
  /// After a reset.
  virtual bool hasSensorAnswered(tStatus2& status) = 0;

 private:
  template <class tSteps>
  void transact(u32 port, tStatus2& status, tSteps steps);

  void writeLargePartChunk(size_t address, std::span<const u8> data, tStatus2& status);
  void writeSmallPartChunk(size_t address, std::span<const u8> data, tStatus2& status);
  /// A command, its answer, and a reset.
  void ask(std::initializer_list<u8> command, std::span<u8> answer, tStatus2& status);
  /// A command that programs the part, the time that this takes, and a reset.
  void program(std::initializer_list<u8> command, tStatus2& status);

  void startAndWait(tStatus2& status);
  void beginTransaction(u32 port, tStatus2& status);
  void resetAndDetectPresence(tStatus2& status);
  void endTransaction(tStatus2& status);
  void readBytes(std::span<u8> destination, tStatus2& status);
  void writeBytes(std::initializer_list<u8> command, std::span<const u8> data, tStatus2& status);

  tCommandCompletion completion_;
  const tOrigins origins_;
  const bool simulated_;
};

}  // namespace nQelPellam100
