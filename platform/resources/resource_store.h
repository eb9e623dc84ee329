// The embedded resources the layer serves: the hosts install the generated table, tests their own.
#pragma once
#include <cstddef>

#include "platform/resource_table.h"
#include "platform/types.h"

namespace platform::core {

void SetResourceTable(const EmbeddedResource* table, std::size_t count);
// The resource of a type ("BITMAP" or RT_BITMAP...) with a name (any case, "#12") or number;
// null with ERROR_RESOURCE_TYPE_NOT_FOUND or ERROR_RESOURCE_NAME_NOT_FOUND.
const EmbeddedResource* FindEmbeddedResource(LPCSTR name, LPCSTR type);

}  // namespace platform::core
