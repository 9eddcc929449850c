#pragma once

#include <qel/kernel/registry.h>

#include <string>
#include <vector>

// The registry's contents. Setting a value creates its key; names ignore case.
namespace hosted {

void setRegistryValue(const std::u16string& key, const std::u16string& name, tRegistryType type, std::vector<u8> data);
void setRegistryValue(const std::u16string& key, const std::u16string& name, u32 value);
void removeRegistryValue(const std::u16string& key, const std::u16string& name);

/// Makes the key exist but refuse to open.
void denyRegistryKey(const std::u16string& key);

/// The key that holds a service's parameters.
std::u16string parametersKey(const std::u16string& service = u"vedazeduri");

}  // namespace hosted
