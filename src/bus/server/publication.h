#pragma once

#include <qel/broker/string.h>

#include "frame/status.h"

// Publishing the generated maps. Each must outlive its entry in the server; nothing happens under an error.

namespace nQelPellam100 {

class tBlockMap;
class tPXIe8676RegMap;
class tRegiMarshal;
class tRegisterMap;
class tTopMap;

/// A by-identifier map, under its own name unless one is given.
void registerWithMarshal(tBlockMap& map, tRegiMarshal& server, tStatus2& status, const char* name = nullptr);

/// Every block of a top map, under the top map's name joined to the instance's.
void registerInstances(tTopMap& top, tRegiMarshal& server, tStatus2& status);
void registerPXIe8676RegMap(tPXIe8676RegMap& top, tRegiMarshal& server, tStatus2& status);

/// A register-object map, under its class name.
void registerWithMarshal(tRegisterMap& map, tRegiMarshal& server, tStatus2& status);
/// One of several of its class: the word "AI" and the number 1 give "tSingleFifoAdapterRegMap_AI1".
void registerWithMarshal(tRegisterMap& map, const char* word, size_t number, tRegiMarshal& server, tStatus2& status);

/// Replaces `name` with the two texts and an underscore between them.
void joinRegMapName(std::string_view prefix, std::string_view suffix, tString& name, tStatus2& status);

}  // namespace nQelPellam100
