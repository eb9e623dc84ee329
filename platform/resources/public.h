// The resource service as the window service and the hosts see it: the table of embedded resources.
#pragma once
#include "platform/resources/resource_store.h"
