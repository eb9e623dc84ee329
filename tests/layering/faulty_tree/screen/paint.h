#pragma once
#include "print/c_printer.h"
