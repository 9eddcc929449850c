#pragma once

#include <gtest/gtest.h>
#include <qel/broker/externalizable.h>
#include <qel/broker/reader.h>

#include <initializer_list>
#include <span>
#include <vector>

#include "platform/hosted/broker/byte_writer.h"
#include "settings/settings_class.h"

namespace nQelVarnel100 {

/// Expected bytes, spelled out by hand: `words({1, 2}) + bytes({3})`.
using tWire = std::vector<u8>;

inline tWire operator+(tWire left, const tWire& right) {
  left.insert(left.end(), right.begin(), right.end());
  return left;
}

inline tWire bytes(std::initializer_list<u8> values) { return values; }

inline tWire words(std::initializer_list<u32> values) {
  tWire wire;
  for (u32 value : values) {
    for (int shift : {24, 16, 8, 0}) wire.push_back(static_cast<u8>(value >> shift));
  }
  return wire;
}

inline tWire zeroBytes(size_t count) { return tWire(count); }
inline tWire zeroWords(size_t count) { return tWire(4 * count); }

inline constexpr u32 kNone = 0xFFFFFFFF;

// The framework's own forms, with their defaults.
inline const tWire kGUID = zeroWords(4);
inline const tWire kIdentifier = kGUID + words({0, 0});
inline const tWire kBase = words({kNone});

inline tWire written(const iExternalizable& object) {
  hosted::tByteWriter writer;
  i32 status = 0;
  object.writeExternal(writer, status);
  EXPECT_EQ(status, 0);
  return writer.bytes();
}

/// Answers the status word. A read that succeeds must have used up its input.
inline i32 readInto(iExternalizable& object, std::span<const u8> wire) {
  tObjectReader reader(wire);
  i32 status = 0;
  object.readExternal(reader, status);
  EXPECT_TRUE(status < 0 || reader.remaining() == 0);
  return status;
}

}  // namespace nQelVarnel100
