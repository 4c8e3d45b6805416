// The launcher's registration of the operator control before it starts the
// main program: when the registry names no control folder, or a folder that
// is gone, the stand-in of regsvr32 registers the control module of the
// program folder (RegisterControlModule, as the main program does). Nothing is
// elevated: the registry stand-in is the user's own file.
#pragma once

#include <string>

class CRegistry;

enum class ControlRegistrationOutcome { AlreadyRegistered, Registered, Failed };

// programFolder ends with "/".
ControlRegistrationOutcome RegisterControlIfMissing(CRegistry &registry, const std::string &programFolder);
