// The add-in's roads on this platform: copy-data to the main window's
// title, the installer's registry key, and a program start without a shell.
#pragma once

#include "LauncherStart.h"
#include "SelectionHandOff.h"

class CCopyDataMainProgramLink : public IMainProgramLink {
public:
    bool MainWindowExists() override;
    bool SendShowNormal() override;
    bool SendPhoneNumbers(std::span<const std::uint8_t> record) override;
};

class CRegistryInstallPath : public IInstallPathSource {
public:
    std::optional<std::string> InstallPath() override;
};

class CDetachedProgramStarter : public IProgramStarter {
public:
    bool Start(const std::string &path) override;
};
