#pragma once

#include "frame/status.h"

namespace nQelPellam100 {

/// Lets code written once report into whichever its caller holds, a `tStatus2` or a plain status word. It owns
/// nothing and is passed by value. A word keeps only the code: its texts are empty and its line is 0.
class tStatusView {
 public:
  tStatusView(tStatus2& status) : code_(status.word()), status_(&status) {}
  tStatusView(i32& word) : code_(word) {}

  i32 getCode() const { return code_; }
  const char* getComponent() const { return status_ ? status_->getComponent() : ""; }
  const char* getFile() const { return status_ ? status_->getFile() : ""; }
  u32 getLine() const { return status_ ? status_->getLine() : 0; }

  /// Writes nothing for a word.
  void toString(char* buffer, size_t size) const;

  bool isFatal() const { return code_ < 0; }
  bool isNotFatal() const { return code_ >= 0; }
  bool isWarning() const { return code_ > 0; }
  bool isNotWarning() const { return code_ <= 0; }
  bool isSuccess() const { return code_ == 0; }

  // Both are true when the status changed.
  bool set(i32 code, const tOrigin& origin) const;
  bool merge(const tStatus2& other) const;

  void clear() const;

  /// The code as a plain status word, for the calls that take one. What they report has no origin.
  i32& word() const { return code_; }

 private:
  i32& code_;
  tStatus2* status_ = nullptr;
};

}  // namespace nQelPellam100
