#pragma once

#include <qel/types.h>

/// Where a socket puts the status of a request, for the peer in user mode.
struct tSocketStatusArea {
  u8 hasStatus;
  u8 unused[3];
  u8 status[3068];
};
static_assert(sizeof(tSocketStatusArea) == 3072);

struct tSocketReply {
  void* data;
  u32 capacity;
  i32* statusCode;
  tSocketStatusArea* statusArea;
};

/// The kernel's end of a named socket.
class iLibSocket {
 public:
  /// Serves one request. The place for the reply's length is optional.
  virtual void call(const tSocketReply& reply, const void* request, u32 requestLength, u32* replyLength, u32 command,
                    u32 unused, i32 incomingStatus) = 0;
  virtual ~iLibSocket() = default;
};

class iLibSocketListener {
 public:
  /// Answers the listener's number. Does nothing under an error; kResourceReserved when the name is taken.
  static u32 registerSocketListener(iLibSocketListener* listener, const char* name, i32* status);
  static void unregisterSocketListener(u32 number, i32* status);

  /// A peer connects.
  virtual iLibSocket* openSocket() = 0;
  /// The peer is gone: the listener takes the socket back and clears the pointer.
  virtual void closeSocket(iLibSocket*& socket) = 0;
  virtual ~iLibSocketListener() = default;
};
