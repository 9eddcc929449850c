#pragma once

#include <qel/hrt/socket.h>

#include "frame/status.h"

namespace nQelPellam100 {

/// The base of the module's kernel sockets: runs a handler and sends its status back to user mode with the reply.
class tStatus2KernelSocketWrapper : public iLibSocket {
 public:
  /// A request that arrives with an error is not served, and its reply is not touched.
  void call(const tSocketReply& reply, const void* request, u32 requestLength, u32* replyLength, u32 command,
            u32 unused, i32 incomingStatus) final;

  virtual void handleCommand(const void* input, u32 inputSize, void* output, u32 outputSize, u32* writtenSize,
                             u32 command, u32 unused, tStatus2& status) = 0;
};

}  // namespace nQelPellam100
