// The file service's browser part as the browser host sees it: the working folder in the site's store.
#pragma once
#include "platform/files/web/web_folder.h"
