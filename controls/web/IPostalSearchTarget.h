// Where the postal-code search window hands its result: the window that
// opened it (the address entry window) fills its boxes from it.
#pragma once

#include <string>

class IPostalSearchTarget {
public:
    virtual ~IPostalSearchTarget() = default;
    // The page's "zoneCodeText" and "addressText" (either may be empty).
    virtual void SetPostalSearchResult(const std::string &strZoneCode, const std::string &strAddress) = 0;
};
