#pragma once

#include "registers/register.h"

namespace nQelPellam100 {

/// An array of registers as code sees it that serves several maps.
class iRegisterArray {
 public:
  virtual u32 size() const = 0;

  /// Element numbers may come from user mode. One beyond the count records kBadSelector and yields a spare element
  /// that is connected to nothing, so that no use of the result touches a real cache or the bus.
  virtual tRegister& at(u32 number, tStatus2& status) = 0;

 protected:
  ~iRegisterArray() = default;

 private:
  friend class tRegisterMap;

  /// Unchecked; the spare element has the number size().
  virtual tRegister& element(u32 number) = 0;
};

template <class tElement, u32 kCount>
class tRegisterArray final : public iRegisterArray {
 public:
  u32 size() const override { return kCount; }

  tElement& at(u32 number, tStatus2& status) override {
    if (number < kCount) return elements_[number];
    elements_[kCount].reportBadElement(status);
    return elements_[kCount];
  }

  template <u32 kNumber>
  tElement& at() {
    static_assert(kNumber < kCount);
    return elements_[kNumber];
  }

  tElement* begin() { return elements_; }
  tElement* end() { return elements_ + kCount; }

 private:
  tRegister& element(u32 number) override { return elements_[number]; }

  tElement elements_[kCount + 1];
};

}  // namespace nQelPellam100
