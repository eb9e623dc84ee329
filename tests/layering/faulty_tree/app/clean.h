#pragma once
#include "screen/dialogs.h"
#include "print/c_printer.h"
#include "pages/load_pages.h"
