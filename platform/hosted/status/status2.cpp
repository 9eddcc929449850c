#include <qel/status/status2.h>

#include <string>
#include <utility>

struct tStatus2::tImplementation {
  std::string component;
  std::string file;
  u32 line;
};

const char* tStatus2::getComponent() const { return implementation_ ? implementation_->component.c_str() : ""; }
const char* tStatus2::getFile() const { return implementation_ ? implementation_->file.c_str() : ""; }
u32 tStatus2::getLine() const { return implementation_ ? implementation_->line : 0; }

bool tStatus2::_allocateImplementationObject(i32 code, const char* component, const char* file, u32 line,
                                             const iStatus2Description*) {
  delete std::exchange(implementation_, new tImplementation{component, file, line});
  code_ = code;
  return true;
}

void tStatus2::_assign(const tStatus2& other) {
  delete std::exchange(implementation_, other.implementation_ ? new tImplementation(*other.implementation_) : nullptr);
  code_ = other.code_;
}

void tStatus2::releaseImplementation() { delete std::exchange(implementation_, nullptr); }
