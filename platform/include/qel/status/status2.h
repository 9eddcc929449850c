#pragma once

#include <qel/status/codes.h>
#include <qel/types.h>

namespace nQelLisk100 {
class iObjectReader;
class iObjectWriter;
}  // namespace nQelLisk100

namespace nQelSarvo100 {
class tStatus2Description;
}

/// The status that operations take last and report into. An operation handed an error does nothing.
class tStatus2 {
 public:
  tStatus2() = default;
  tStatus2(const tStatus2& other) { _assign(other); }
  tStatus2& operator=(const tStatus2& other) {
    _assign(other);
    return *this;
  }
  ~tStatus2() { _releaseImplementationObject(); }

  i32 getCode() const { return code_; }
  bool isFatal() const { return code_ < 0; }
  bool isNotFatal() const { return code_ >= 0; }
  bool isWarning() const { return code_ > 0; }
  bool isSuccess() const { return code_ == 0; }

  /// The code, which callers read, test and, for the calls that take a plain status word, write directly.
  i32& word() { return code_; }

  // Empty texts and line 0 when the code has no origin.
  const char* getComponent() const;
  const char* getFile() const;
  u32 getLine() const;

  /// Whether there is more to the code than its number: an origin or a description, which can be written out.
  bool hasDetails() const;

  /// Null when there is none.
  const nQelSarvo100::tStatus2Description* getDescription() const;

  /// Keeps a copy in place of any earlier one. A status without a code has nothing to describe.
  void setDescription(const nQelSarvo100::tStatus2Description& description);

  /// The status as one line of text, cut to the buffer and terminated.
  void toString(char* buffer, size_t size) const;

  void writeExternal(nQelLisk100::iObjectWriter& writer, i32& status) const;
  void readExternal(nQelLisk100::iObjectReader& reader, i32& status);

  bool _allocateImplementationObject(i32 code, const char* component, const char* file, u32 line,
                                     const nQelSarvo100::tStatus2Description* description);
  void _assign(const tStatus2& other);

  /// Releases the details, if any, and leaves the code as it is.
  void _releaseImplementationObject() {
    if (implementation_ != nullptr) releaseImplementation();
  }

 private:
  struct tImplementation;

  void releaseImplementation();

  tImplementation* implementation_ = nullptr;
  i32 code_ = 0;
};
