#pragma once

#include <qel/broker/externalizable.h>

#include <array>

namespace nQelLisk100 {

/// Names a device. On the wire: its four words, 16 bytes.
class tGUID final : public tImplements<tGUID, iCloneableExternalizable> {
 public:
  tGUID() = default;
  tGUID(u32 first, u32 second, u32 third, u32 fourth) : words_{first, second, third, fourth} {}

  const std::array<u32, 4>& getWords() const { return words_; }
  u32 getHashCode() const { return words_[0] ^ words_[1] ^ words_[2] ^ words_[3]; }
  bool operator==(const tGUID& other) const { return words_ == other.words_; }

  iCloneable* clone(i32& status) const override;
  void writeExternal(iObjectWriter& writer, i32& status) const override;
  void readExternal(iObjectReader& reader, i32& status) override;

 private:
  std::array<u32, 4> words_{};
};

}  // namespace nQelLisk100

extern template struct nQelLisk100::tClassWord<nQelLisk100::tGUID>;
