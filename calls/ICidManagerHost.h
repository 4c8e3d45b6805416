// What the popup manager needs of the program around it.
#pragma once

#include "cid_types.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CProgramUserOptData;
class ICidHtmlPopupView;
class ICidPopupView;
struct CidHtmlPopupData;
struct CidPopupData;

class ICidManagerHost {
public:
    virtual ~ICidManagerHost() = default;

    // The options record in force (read at every event).
    virtual const CProgramUserOptData &GetOptions() const = 0;
    // The user's line whose own or operator number is the number; nullopt
    // when none is.
    virtual std::optional<CidLineInfo> GetUserPhoneInfo(const std::string &strNumber) const = 0;
    // A new hidden native popup for the data (owned by the manager's entry).
    virtual std::unique_ptr<ICidPopupView> CreateCidPopup(CidPopupData &data) = 0;
    // A new hidden HTML popup for the data (owned by the manager); none
    // where the host shows no HTML popups.
    virtual std::unique_ptr<ICidHtmlPopupView> CreateCidHtmlPopup(CidHtmlPopupData &data);
    // The desktop area not covered by panels.
    virtual CidRect GetWorkArea() const = 0;
    virtual std::chrono::system_clock::time_point Now() const { return std::chrono::system_clock::now(); }
    // The program's resident memory in bytes; 0 when it cannot be read.
    virtual uint64_t GetWorkingSetSize() const;
    // Gives the memory the program freed back to the system.
    virtual void TrimWorkingSet();
};
