// Registration of the operator control's files: by the launcher before it
// starts the main program, when the registry names no control folder or a
// folder that is gone (one test decides for all files), and by the main
// program when it finds an old control registered. The stand-in of regsvr32
// writes the user's own registry file; nothing is ever elevated.
#pragma once

#include <string>
#include <vector>

class CRegistry;

// "<program folder>Velmora/libVelmora.so".
std::string ControlModulePath(const std::string &programFolder);

// Whether the registry names the control in a folder that exists.
bool IsControlRegistered(const CRegistry &registry);

// The control's files that the launcher registers, in order: the control
// module, then the module of its forms. programFolder ends with "/".
std::vector<std::string> ControlFilesToRegister(const std::string &programFolder);

enum class ControlRegistrationOutcome { Registered, NothingToRegister, Failed };

// Registers one of the control's files. The control module writes its class
// registration (the path of the module); the stand-in control draws no forms
// of its own, so its forms module has no registration here.
ControlRegistrationOutcome RegisterControlFile(CRegistry &registry, const std::string &filePath);
