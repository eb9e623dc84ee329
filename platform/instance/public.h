// The single-instance service as the window service and the hosts see it: the channel to later starts.
#pragma once
#include "platform/instance/instance_channel.h"
