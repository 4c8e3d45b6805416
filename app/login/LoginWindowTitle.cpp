/*
 * Hands out the main window's title constant as a string.
 */
#include "LoginWindowTitle.h"

#include "app_titles.h"

std::string LoginWindowTitle()
{
    return kMainWindowTitle;
}
