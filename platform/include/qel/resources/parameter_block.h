#pragma once

#include <qel/broker/reader.h>
#include <qel/broker/writer.h>
#include <qel/status/status2.h>

namespace nQelRokkel100 {

using namespace nQelLisk100;

/// The arguments or the results of a control code: values packed little-endian, without padding. Reading and writing
/// each have a cursor that starts at the first byte, so what one side has written the other can read straight away.
/// An access that would pass the end is kEndOfBufferWarning, as is every later one; a read then answers 0.
class iControlParameterBlock : public iObjectReader, public iObjectWriter {
 public:
  // All of the block's bytes, wherever the cursors stand; null and 0 when handed an error.
  virtual u8* getBuffer(tStatus2& status) = 0;
  virtual u32 getBufferSize(tStatus2& status) const = 0;
};

/// A block over bytes that belong to someone else.
class tDelegatingControlParameterBlock : public tDecodingReader<tEncodingWriter<iControlParameterBlock>> {
 public:
  tDelegatingControlParameterBlock(void* bytes, u32 size) : bytes_(static_cast<u8*>(bytes)), size_(bytes ? size : 0) {}

  /// For input only: there is no room to write.
  tDelegatingControlParameterBlock(const void* bytes, u32 size);

  tDelegatingControlParameterBlock(const tDelegatingControlParameterBlock&) = delete;
  tDelegatingControlParameterBlock& operator=(const tDelegatingControlParameterBlock&) = delete;

  u8* getBuffer(tStatus2& status) override;
  u32 getBufferSize(tStatus2& status) const override;

  /// How far the write cursor has come.
  u32 getWrittenSize() const { return writeCursor_; }

 protected:
  u8* bytes() const { return bytes_; }

 private:
  bool expect(u64 bytes, i32& status) override;
  u64 takeInteger(u32 width) override;
  void writeInteger(u64 value, u32 width, i32& status) override;

  u8* bytes_;
  u32 size_;
  u32 readCursor_ = 0;
  u32 writeCursor_ = 0;
  bool full_ = false;
};

/// A block that never grows, over the caller's bytes or over its own.
class tFixedSizeControlParameterBlock final : public tDelegatingControlParameterBlock {
 public:
  using tDelegatingControlParameterBlock::tDelegatingControlParameterBlock;

  /// Owns that many zeroed bytes. Without them (kMemoryFull) the block is empty.
  tFixedSizeControlParameterBlock(u32 size, tStatus2& status);
  ~tFixedSizeControlParameterBlock() override;

 private:
  bool ownsBytes_ = false;
};

}  // namespace nQelRokkel100
