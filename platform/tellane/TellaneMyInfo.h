// The control's own window of the user's information without its wx side:
// the pages the program opens it on, the flags ShowMyInfo returns, what the
// window reads of the service, the checks of what the user typed, and the
// order in which it stores the changes. The window never keeps anything
// itself: every change goes to the service through the control's methods.
#pragma once

#include "ITellane.h"
#include "TellaneMyInfoRules.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Pages of ShowMyInfo. Any other page opens the general section.
inline constexpr int32_t kMyInfoPageGeneral = 36897;        // main number, forwarding numbers
inline constexpr int32_t kMyInfoPageThankTemplates = 36915; // the thank-you templates

// ShowMyInfo's result: what the user changed in the window, bit by bit.
inline constexpr int32_t kMyInfoChangedMainNumber = 1;     // the account's main number (CONF/MAIN_NUM)
inline constexpr int32_t kMyInfoChangedThankTemplates = 2; // the thank-you templates
inline constexpr int32_t kMyInfoChangedPassword = 4;       // his own password: the program logs him out
inline constexpr int32_t kMyInfoChangedForwardPhones = 8;  // a line's forwarding number

enum class MyInfoSection { General, ThankTemplates, Password };
MyInfoSection MyInfoSectionOfPage(int32_t nPage);

// One of the account's lines as the window shows it.
struct MyInfoLine {
    std::string strUserPhone;
    std::string strHVPhone;
    std::string strForwardPhone; // digits
    int nState = 0;
};

// What the service keeps, as last read or stored.
struct MyInfoStored {
    std::vector<MyInfoLine> lines;
    int nMainLine = -1; // the line of the main number; -1 none
    TellaneThankTemplates templates;
};

// What the window holds: the user's choices and texts as typed.
struct MyInfoForm {
    int nMainLine = -1;
    std::vector<std::string> forwardPhones; // one per line of MyInfoStored
    TellaneThankTemplates templates;
    std::string strOldPassword;
    std::string strNewPassword;
    std::string strConfirmPassword;
};

enum class MyInfoField {
    MainNumber,
    ForwardPhone,
    ThankSubject,
    ThankBody,
    OldPassword,
    NewPassword,
    ConfirmPassword,
};

// Why a save stopped, and where the user is to look.
struct MyInfoProblem {
    MyInfoSection section = MyInfoSection::General;
    MyInfoField field = MyInfoField::MainNumber;
    int index = -1; // the line or the template slot; -1 for the others
    std::string text;
    bool operator==(const MyInfoProblem &) const = default;
};

// A typed forwarding number as digits: digits, dashes and blanks are taken;
// nullopt for any other character.
std::optional<std::string> ForwardPhoneDigits(std::string_view typed);

// The templates as they are sent: subjects without surrounding blanks, the
// unused slots after the used ones (the service keeps the used ones only,
// in order).
TellaneThankTemplates NormalizeThankTemplates(const TellaneThankTemplates &templates);

// The checks before anything is sent, section by section in the order of
// the save; nullopt when the form may go. Only the parts that differ from
// what is stored are checked (a template the service holds half empty does
// not stop a change of the password).
std::optional<MyInfoProblem> CheckMyInfoForm(const MyInfoForm &form, const MyInfoStored &stored);

class CTellaneMyInfo {
public:
    explicit CTellaneMyInfo(ITellane &tellane) : m_tellane(tellane) {}

    // Reads the lines, the main number and the templates. False when one of
    // them could not be read: the window then stores nothing, so that an
    // unread value is never written back over the service's.
    bool Load();
    const MyInfoStored &Stored() const { return m_stored; }
    // The stored values as the window shows them first.
    MyInfoForm InitialForm() const;

    // Checks the form, then stores what changed: the main number, the
    // forwarding numbers, the templates, the password. Stops at the first
    // problem, which it returns; what was stored before it stays stored (and
    // counts in Flags), so saving again sends only the rest. nullopt when
    // everything is stored.
    std::optional<MyInfoProblem> Save(const MyInfoForm &form);
    // The kMyInfoChanged* bits of everything stored so far.
    int32_t Flags() const { return m_nFlags; }

private:
    std::optional<MyInfoProblem> SaveMainNumber(const MyInfoForm &form);
    std::optional<MyInfoProblem> SaveForwardPhones(const MyInfoForm &form);
    std::optional<MyInfoProblem> SaveThankTemplates(const MyInfoForm &form);
    std::optional<MyInfoProblem> SavePassword(const MyInfoForm &form);

    ITellane &m_tellane;
    MyInfoStored m_stored;
    int32_t m_nFlags = 0;
};
