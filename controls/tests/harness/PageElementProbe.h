// Where a web window's page shows one of its elements, for the tests that
// click it with the pointer as the user does.
#pragma once

#include <wx/gdicmn.h>

#include <optional>
#include <string>

class CWebWindow;

// The screen point at the centre of the element that element (a script
// expression of the page, "document.getElementById('btnSave')") gives;
// nullopt when the page gives none.
std::optional<wxPoint> PageElementCentre(CWebWindow &web, const std::string &element);
