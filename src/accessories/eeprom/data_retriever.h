#pragma once

#include <qel/broker/string.h>

#include "frame/sequence.h"
#include "storage/eeprom_device.h"

namespace nQelPellam100 {

/// One scaling of an accessory. What its numbers mean is user mode's business; the module only compares them.
struct tAccScalingEntry {
  u32 kind = 0;
  u32 subKind = 0;
  bool mapped = false;
  u8 mapIndex = 0;
  tSequence<u32> coefficients;
  u32 extraWord1 = 0;
  u32 extraWord2 = 0;

  bool operator==(const tAccScalingEntry&) const = default;
  bool hasFailed() const { return coefficients.hasFailed(); }
};

struct tAccEEPROMHeader {
  u16 valueA = 0;
  u16 valueB = 0;
  u16 valueC = 0;
  u16 valueD = 0;
  u16 formatVersion = 0;
  u32 valueE = 0;
  u16 valueF = 0;
  u16 valueG = 0;
  u8 valueH = 0;
  tString headerString1;
  tString headerString2;
};

/// Parses one EEPROM image: a header block and a chain of tagged blocks, little-endian, each with its length in front
/// and its CRC behind. The bytes come from outside and are not trusted. The result is usable only when the status holds
/// no error *and* `isValid`: a bad length, CRC, tag or entry has no code.
class tAccEEPROMDataRetriever {
 public:
  void parse(tConstBytes bytes, tStatus2& status);

  bool isValid() const { return isValid_; }
  const tAccEEPROMHeader& getHeader() const { return header_; }
  const tSequence<tAccScalingEntry>& getEntries() const { return entries_; }

  static bool entriesEqual(const tSequence<tAccScalingEntry>& a, const tSequence<tAccScalingEntry>& b) {
    return a == b;
  }

 private:
  bool isUsable(const tStatus2& status) const { return isValid_ && status.isNotFatal(); }

  // Offsets are signed because an entry's negative order steps backwards.
  u32 readField(i32 offset, u32 width, u32 needed, u32 line, tStatus2& status);
  u8 readU8(i32 offset, tStatus2& status);
  u16 readU16(i32 offset, tStatus2& status);
  u32 readU32(i32 offset, tStatus2& status);
  /// Answers the offset behind the string.
  i32 readString(i32 offset, tString& text, tStatus2& status);

  bool checkBlock(i32 block, tStatus2& status);
  void parseHeader(tStatus2& status);
  void walkChain(tStatus2& status);
  /// False when the walk ends here.
  bool parseBlock(i32 block, tStatus2& status);
  void parseScalingBlock(i32 block, tStatus2& status);
  /// Answers the offset of the next entry.
  i32 parseEntry(i32 offset, tAccScalingEntry& entry, tStatus2& status);
  void parseMappingBlock(i32 block, tStatus2& status);

  tAccEEPROMHeader header_;
  tSequence<tAccScalingEntry> entries_;
  tConstBytes image_;  // only during `parse`
  bool isValid_ = true;
  u8 nonKind2Count_ = 0;
};

}  // namespace nQelPellam100
