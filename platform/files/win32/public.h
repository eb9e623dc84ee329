// The file service's Windows part as the other Windows parts and the host see it: wide paths and
// Windows errors, and the working folder.
#pragma once
#include "platform/files/win32/native_files.h"
#include "platform/files/win32/work_folder.h"
