#pragma once

#include <qel/hrt/socket.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace hosted {

/// What a peer in user mode gets back. The parts that the socket did not write keep kUninitialisedByte.
struct tSocketAnswer {
  i32 statusCode;
  tSocketStatusArea statusArea;
  std::vector<u8> data;  // cut to the length that the socket reported
};

/// Connects to a named socket, sends one request and disconnects; nothing when nobody listens under that name.
std::optional<tSocketAnswer> callSocket(const std::string& name, u32 command, std::span<const u8> request = {},
                                        u32 replyCapacity = 0, i32 incomingStatus = 0);

}  // namespace hosted
