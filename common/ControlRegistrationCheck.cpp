/*
 * Derives the control's file paths from the program folder, tests whether the registry leads to an
 * existing folder, and writes the module's registration. Each path that ControlFilesToRegister
 * lists can go to RegisterControlFile, which tells by the file name whether there is anything to
 * write.
 */
#include "ControlRegistrationCheck.h"

#include "ControlRegistration.h"
#include "Quillset.h"
#include "Registry.h"

#include <filesystem>
#include <system_error>

namespace {

// The forms module of the operator control, beside the control module.
constexpr const char kControlFormsFileName[] = "libQuorvane.so";

} // namespace

std::string ControlModulePath(const std::string &programFolder)
{
    return programFolder + kQuillsetFolderName + "/" + std::string(kControlModuleFileName);
}

bool IsControlRegistered(const CRegistry &registry)
{
    std::string folder;
    std::error_code ec;
    // With the error code, a folder that is missing or cannot be examined gives false instead of
    // an exception.
    return GetHvOpenApiDirPath_fromRegistery(registry, folder) == CONTROL_DIR_OK &&
           std::filesystem::is_directory(folder, ec);
}

std::vector<std::string> ControlFilesToRegister(const std::string &programFolder)
{
    const std::string module = ControlModulePath(programFolder);
    return {module, (std::filesystem::path(module).parent_path() / kControlFormsFileName).string()};
}

ControlRegistrationOutcome RegisterControlFile(CRegistry &registry, const std::string &filePath)
{
    // Only the last path part is compared, so the forms module ends here without touching the
    // registry.
    if (std::filesystem::path(filePath).filename() != kControlModuleFileName)
        return ControlRegistrationOutcome::NothingToRegister;
    return registry.SetString(RegistryRoot::HKEY_LOCAL_MACHINE, kControlClassKeyPath, "", filePath)
               ? ControlRegistrationOutcome::Registered
               : ControlRegistrationOutcome::Failed;
}
