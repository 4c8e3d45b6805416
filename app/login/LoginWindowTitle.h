// The login window's title: the main window's, so that the launcher and the
// add-in find the program by it whichever of the two is shown.
//
// A function of its own file because app_titles.h and the facade's header
// both declare a kProductTitle of different types, so no file can include
// both; the login window's file includes the facade's.
#pragma once

#include <string>

std::string LoginWindowTitle();
