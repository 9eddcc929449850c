#include "frame/socket_wrapper.h"

#include "frame/array_writer.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tstatus2kernelsocketwrapper";

/// False when the details were cut off, so that the peer never parses half a status.
bool writeDetails(const tStatus2& status, std::span<u8> area) {
  tArrayWriter bytes(area);
  tObjectWriter writer(bytes);
  i32 outcome = kSuccess;
  status.writeExternal(writer, outcome);
  return outcome >= 0 && outcome != kEndOfBufferWarning;
}

}  // namespace

void tStatus2KernelSocketWrapper::call(const tSocketReply& reply, const void* request, u32 requestLength,
                                       u32* replyLength, u32 command, u32 unused, i32 incomingStatus) {
  tStatus2 status;
  setTStatus2(status, incomingStatus, {kSource, 92});
  if (status.isFatal()) return;

  u32 written = 0;
  handleCommand(request, requestLength, reply.data, reply.capacity, &written, command, unused, status);

  *reply.statusCode = status.getCode();
  reply.statusArea->hasStatus = status.hasDetails() && writeDetails(status, reply.statusArea->status);
  if (replyLength) *replyLength = written;
}

}  // namespace nQelPellam100
