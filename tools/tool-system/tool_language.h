// The tools speak the program's language: its catalogues are embedded among the program's
// resources, which a tool installs before it says anything. The language is the system's choice.
#pragma once

void UseProgramCatalogues();
