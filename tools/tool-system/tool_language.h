// The tools speak the program's language: its catalogues are embedded in a resource table the tool
// links (pintaloo-page and pintaloo-midi the program's whole table, pintaloo-seed one of the
// catalogues alone), installed before the tool says anything. The language is the system's choice.
#pragma once
#include "platform/resource_table.h"
#include "platform/resources/public.h"

inline void UseProgramCatalogues() { platform::core::SetResourceTable(pintaloo_resources, pintaloo_resource_count); }
