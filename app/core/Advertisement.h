// The advertisement panel's decisions (CAdvertisementDlg), without wx: the
// page address the main window loads, what the page may ask and what each
// request does, and the clock that keeps a failing address from reloading
// the blank page over and over.
#pragma once

#include "web_bridge.h"

#include <cstdint>
#include <string>

// The page's requests: element clicks with the element texts they read.
// The operator's page comes from the configured host; the line subscription
// is taken only from the user's own click, never from a script of the page.
std::vector<BridgeEventRule> AdvertisementEvents();

// "%s?userId=%s&phoneAreaNo=%s": the area code is the first line without
// its last four digits when it has at least nine, else empty. The values
// are URL-encoded so that neither can add or change a parameter; the whole
// address is cut to 199 bytes of code page 949 (never inside a character).
std::string AdvertisementAddress(const std::string &strUrl, const std::string &strUserId,
                                 const std::string &strFirstLine);

// The number "Button_Call_ServiceCenter" puts into the dial pad.
std::string AdvertisementServiceCenterNumber(const std::string &strTextParameter1);
// The options window's tab chosen by "initTabScreen": 1, 2 or 3, else 1.
int AdvertisementOptionsTab(const std::string &strInitTabScreen);

struct AdvertisementAction {
    enum class Kind { None, DialServiceCenter, LineJoin, Help, Options, CloseOk, CloseCancel } kind = Kind::None;
    std::string number;                // DialServiceCenter
    std::string menu1, menu2, menu3;   // Help
    int nTab = 1;                      // Options
};
AdvertisementAction AdvertisementActionOf(const BridgeRequest &request);

// The blank-page fallback after a load that showed nothing: the first such
// load of the process only starts the clock; later ones fall back when at
// least 3 seconds have passed since the clock was last set.
class AdvertisementFallbackClock {
public:
    bool ShouldFallBack(int64_t nNowSeconds);

private:
    int64_t m_nLast = 0;
    bool m_bStarted = false;
};
