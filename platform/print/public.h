// The print service as the hosts see it: where documents go, and the paper; and, for the build's
// fit check, the texts its screens draw in their boxes.
#pragma once
#include "platform/print/print_service.h"
#include "platform/print/paper.h"
#include "platform/print/print_text_boxes.h"
