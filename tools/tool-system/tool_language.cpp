/*
 * Registers the linked resource table, with its entry count, as the platform's.
 */
#include "tools/tool-system/tool_language.h"

#include "platform/resource_table.h"
#include "platform/resources/public.h"

void UseProgramCatalogues() { platform::core::SetResourceTable(pintaloo_resources, pintaloo_resource_count); }
