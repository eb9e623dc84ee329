/*
 * Seeds the working folder through SeedWorkFolder, succeeding when no failures are listed.
 */
#include "platform/files/web/web_folder.h"

#include "platform/files/work_folder_seed.h"

bool platform::web::SeedWorkingFolder(const std::string& pristine, const std::string& work) {
    return platform::SeedWorkFolder(pristine, work).failures.empty();
}
