// Where the operator control's registration lives, and how its folder is read
// back. Registering the control (the stand-in of regsvr32) writes the module's
// full path as the default value of its class key; the program and the
// launcher read the control's folder from it to find the control's data files.
#pragma once

#include <string>
#include <string_view>

class CRegistry;

// Under HKEY_LOCAL_MACHINE; the second is the 32-bit view, read when the first
// key is missing.
inline constexpr std::string_view kControlClassKeyPath =
    "SOFTWARE\\Classes\\CLSID\\{5C1F7A3E-9B24-4D6E-8F13-A27C0B9E4D51}\\InprocServer32";
inline constexpr std::string_view kControlClassKeyPath32 =
    "SOFTWARE\\Wow6432Node\\Classes\\CLSID\\{5C1F7A3E-9B24-4D6E-8F13-A27C0B9E4D51}\\InprocServer32";
// The control's module file inside its folder.
inline constexpr std::string_view kControlModuleFileName = "libVelmora.so";

enum : int {
    CONTROL_DIR_OK = 0,
    CONTROL_DIR_NO_KEY = -1,
    CONTROL_DIR_NO_VALUE = -2,
    CONTROL_DIR_NOT_THE_CONTROL = -3,
};

// The folder of the registered control (no trailing "/"): the registered
// module path cut before "/libVelmora.so". Returns one of the codes above;
// folder is set only on CONTROL_DIR_OK.
int GetHvOpenApiDirPath_fromRegistery(const CRegistry &registry, std::string &folder);
