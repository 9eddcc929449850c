#pragma once

#include "regmaps/modules/interfaces/analog_interface.h"

namespace nQelPellam100 {

/// How the internal stream synchronizes one of the 8676's converters. Every bit position here is an assumed value.
class tPXIe_8676ConverterControl {
 public:
  explicit tPXIe_8676ConverterControl(iPXIe8676_PXIe8676AnalogInterfaceRegMap& map) : map_(map) {}

  void selectSource(u32 source, tStatus2& status) { map_.reg010.writeBits2To1(source, status); }
  void enableA(u32 value, tStatus2& status) { map_.reg010.writeBit0(value, status); }
  void enableB(u32 value, tStatus2& status) { map_.reg014.writeBit0(value, status); }
  void startB(u32 value, tStatus2& status) { map_.reg014.writeBit9(value, status); }
  void resetB(u32 value, tStatus2& status) { map_.reg014.writeBit10(value, status); }
  bool isBusy(tStatus2& status) { return map_.reg038R.readBit0(status); }
  bool isReady(tStatus2& status) { return map_.reg038R.readBit16(status); }

 private:
  iPXIe8676_PXIe8676AnalogInterfaceRegMap& map_;
};

}  // namespace nQelPellam100
