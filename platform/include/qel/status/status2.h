#pragma once

#include <qel/status/codes.h>
#include <qel/types.h>

/// The component word that the library's client records with its errors.
inline constexpr char kStatusComponent[] = "vedazeduri";

/// Where a code was raised.
struct tOrigin {
  const char* file;
  u32 line;
  const char* component = kStatusComponent;

  /// As a default argument: the caller's own file and line.
  static constexpr tOrigin here(const char* file = __builtin_FILE(), u32 line = __builtin_LINE()) {
    return {file, line};
  }
};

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
  ~tStatus2() { clear(); }

  i32 getCode() const { return code_; }
  bool isFatal() const { return code_ < 0; }
  bool isNotFatal() const { return code_ >= 0; }
  bool isWarning() const { return code_ > 0; }
  bool isSuccess() const { return code_ == 0; }

  /// Records a code with its origin unless the status holds something graver; true when it did.
  bool set(i32 code, const tOrigin& origin = tOrigin::here()) {
    return supersedes(code, code_) &&
           _allocateImplementationObject(code, origin.component, origin.file, origin.line, nullptr);
  }

  /// The same with a description, of which the status keeps a copy.
  bool set(i32 code, const tOrigin& origin, const nQelSarvo100::tStatus2Description& description) {
    return supersedes(code, code_) &&
           _allocateImplementationObject(code, origin.component, origin.file, origin.line, &description);
  }

  /// The same for a code that has no origin.
  bool setCode(i32 code) { return setStatusWord(code_, code); }

  /// Takes over the other status, with its details, if it is graver.
  void merge(const tStatus2& other) {
    if (supersedes(other.code_, code_)) _assign(other);
  }

  void clear() {
    if (implementation_ != nullptr) releaseImplementation();
    code_ = 0;
  }

  /// The code as a plain status word, for the calls that take one.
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

 private:
  struct tImplementation;

  void releaseImplementation();

  tImplementation* implementation_ = nullptr;
  i32 code_ = 0;
};
