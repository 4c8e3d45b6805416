/*
 * Builds the advertisement page's address and translates the page's button requests into actions
 * for the caller to carry out. AdvertisementEvents declares which element ids and values are
 * accepted, and AdvertisementActionOf looks up the same ids and value names, so a new button needs
 * an entry in both. The fallback clock is separate and is the only part that keeps state between
 * calls.
 */
#include "Advertisement.h"

#include "cp949.h"
#include "web_text.h"

namespace {

// The operator's customer centre, as on the main window's button.
constexpr char kServiceCenterNumber[] = "15880000";
constexpr size_t kMaxAddressBytes = 199;

std::string ValueOf(const BridgeRequest &request, const char *name)
{
    // A value the page did not send reads as an empty string, the same as one sent empty, so the
    // defaults below cover both cases.
    const auto it = request.values.find(name);
    return it == request.values.end() ? std::string() : it->second;
}

} // namespace

std::vector<BridgeEventRule> AdvertisementEvents()
{
    // Built on each call: the panel copies it, and a table with static
    // storage could already be gone when an ending program still makes one.
    std::vector<BridgeEventRule> events;
    events.push_back({"Button_Call_ServiceCenter", true, {{"textParameter1", BridgeValueKind::Digits, 20}}});
    events.push_back({"Button_Recording_Join", true, {}, true});
    events.push_back({"Button_Show_Help",
                      true,
                      {{"menu1", BridgeValueKind::Text, 64},
                       {"menu2", BridgeValueKind::Text, 64},
                       {"menu3", BridgeValueKind::Text, 64}}});
    events.push_back({"Button_UserDataBackup_Opt", true, {{"initTabScreen", BridgeValueKind::Text, 8}}});
    events.push_back({"ButtonOK", true, {}});
    events.push_back({"ButtonCancel", true, {}});
    return events;
}

std::string AdvertisementAddress(const std::string &strUrl, const std::string &strUserId,
                                 const std::string &strFirstLine)
{
    // A first line of nine characters, such as 021234567, yields 02123; the length check also
    // keeps the subtraction from wrapping on a short string.
    const std::string area = strFirstLine.size() >= 9 ? strFirstLine.substr(0, strFirstLine.size() - 4) : "";
    std::string address = strUrl + "?userId=" + UrlEncode(strUserId) + "&phoneAreaNo=" + UrlEncode(area);
    // The cut is made on the finished address, so an overlong one loses its end, where the area
    // code stands, first.
    return Cp949Cut(address, kMaxAddressBytes);
}

std::string AdvertisementServiceCenterNumber(const std::string &strTextParameter1)
{
    return strTextParameter1.empty() ? kServiceCenterNumber : strTextParameter1;
}

int AdvertisementOptionsTab(const std::string &strInitTabScreen)
{
    // Whole strings are compared, so 01 or 12 falls to tab 1 just as an empty value does.
    if (strInitTabScreen == "1" || strInitTabScreen == "2" || strInitTabScreen == "3")
        return strInitTabScreen[0] - '0';
    return 1;
}

AdvertisementAction AdvertisementActionOf(const BridgeRequest &request)
{
    using K = AdvertisementAction::Kind;
    // The kind stays None for an id that matches no branch.
    AdvertisementAction action;
    const std::string &id = request.id;
    if (id == "Button_Call_ServiceCenter") {
        action.kind = K::DialServiceCenter;
        action.number = AdvertisementServiceCenterNumber(ValueOf(request, "textParameter1"));
    } else if (id == "Button_Recording_Join") {
        action.kind = K::LineJoin;
    } else if (id == "Button_Show_Help") {
        action.kind = K::Help;
        action.menu1 = ValueOf(request, "menu1");
        action.menu2 = ValueOf(request, "menu2");
        action.menu3 = ValueOf(request, "menu3");
    } else if (id == "Button_UserDataBackup_Opt") {
        action.kind = K::Options;
        action.nTab = AdvertisementOptionsTab(ValueOf(request, "initTabScreen"));
    } else if (id == "ButtonOK") {
        action.kind = K::CloseOk;
    } else if (id == "ButtonCancel") {
        action.kind = K::CloseCancel;
    }
    return action;
}

bool AdvertisementFallbackClock::ShouldFallBack(int64_t nNowSeconds)
{
    if (!m_bStarted) {
        m_bStarted = true;
        m_nLast = nNowSeconds;
        return false;
    }
    // A refused call leaves the clock alone, so frequent failures cannot postpone the fallback.
    // Calls at seconds 100, 102, 103 and 105 return false, false, true and false.
    if (nNowSeconds - m_nLast < 3)
        return false;
    m_nLast = nNowSeconds;
    return true;
}
