/*
 * Routes each update to a full status or, for a bare word, to the code alone.
 */
#include "frame/status_view.h"

namespace nQelPellam100 {

void tStatusView::toString(char* buffer, size_t size) const {
  if (status_) status_->toString(buffer, size);
}

bool tStatusView::set(i32 code, const tOrigin& origin) const {
  return status_ ? setTStatus2(*status_, code, origin) : setStatusWord(code_, code);
}

bool tStatusView::merge(const tStatus2& other) const {
  // Nothing is written unless the other code supersedes this one, so false leaves the code and
  // texts as they were.
  if (!supersedes(other.getCode(), code_)) return false;
  if (status_) status_->_assign(other);
  code_ = other.getCode();
  return true;
}

void tStatusView::clear() const {
  if (status_) releaseStatus2(*status_);
  code_ = kSuccess;
}

}  // namespace nQelPellam100
