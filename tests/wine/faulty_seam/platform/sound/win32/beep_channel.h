#pragma once
#include "platform/core/host.h"
