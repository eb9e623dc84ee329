#pragma once
#include <string>
#include <unistd.h>
