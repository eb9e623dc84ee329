#pragma once
#include "platform/files/work_folder_seed.h"
