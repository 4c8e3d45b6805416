/*
 * Registers the control module again unless the registry names a control folder that still exists
 * on disk.
 */
#include "ControlRegistrationCheck.h"

#include "ControlRegistration.h"
#include "ControlVersionCheck.h"
#include "Registry.h"

#include <filesystem>
#include <system_error>

ControlRegistrationOutcome RegisterControlIfMissing(CRegistry &registry, const std::string &programFolder)
{
    std::string folder;
    std::error_code ec;
    // The folder is tested only after a successful read; with the error_code, an inaccessible path
    // counts as missing instead of throwing.
    if (GetHvOpenApiDirPath_fromRegistery(registry, folder) == CONTROL_DIR_OK &&
        std::filesystem::is_directory(folder, ec))
        return ControlRegistrationOutcome::AlreadyRegistered;
    return RegisterControlModule(registry, programFolder) ? ControlRegistrationOutcome::Registered
                                                          : ControlRegistrationOutcome::Failed;
}
