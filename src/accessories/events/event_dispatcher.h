#pragma once

#include "frame/socket_wrapper.h"

namespace nQelVarnel100 {

/// The socket through which user mode reaches `tAccEventQueue`. One object serves all peers.
class tAccEventQueueDispatcher final : public tStatus2KernelSocketWrapper, public iLibSocketListener {
 public:
  static constexpr char kName[] = "nQelVarnel100::tAccEventQueueDispatcher";
  /// On the wire: the u32 code, the device's GUID, the u8 retry count.
  static constexpr u32 kRecordSize = 21;

  /// Any other command succeeds and does nothing.
  enum tCommand : u32 {
    kEnqueue = 0,        // a record in
    kDequeue = 1,        // a record out, all zero when there is none
    kOpenUserEvent = 2,  // a u64 handle in
    kCloseUserEvent = 3,
    kClear = 4,
  };

  // At load and unload.
  static void build();
  static void destroy();

  explicit tAccEventQueueDispatcher(tStatus2& status);
  tAccEventQueueDispatcher(const tAccEventQueueDispatcher&) = delete;
  tAccEventQueueDispatcher& operator=(const tAccEventQueueDispatcher&) = delete;
  ~tAccEventQueueDispatcher() override;

  void handleCommand(const void* input, u32 inputSize, void* output, u32 outputSize, u32* writtenSize, u32 command,
                     u32 unused, tStatus2& status) override;
  iLibSocket* openSocket() override { return this; }
  void closeSocket(iLibSocket*& socket) override { socket = nullptr; }

 private:
  u32 registration_;
  bool registered_;
};

}  // namespace nQelVarnel100
