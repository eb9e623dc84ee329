// The print service as the hosts see it: where documents go, and the paper.
#pragma once
#include "platform/print/print_service.h"
#include "platform/print/paper.h"
