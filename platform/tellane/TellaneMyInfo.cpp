/*
 * Holds the rules and the saving of the my-information form: main number, forwarding numbers,
 * thank-you texts and password. Load reads the service's values into m_stored, InitialForm turns
 * them into what the user edits, and Save checks the whole form against m_stored before it sends
 * the parts that differ. Each stored part, apart from the password, is copied back into m_stored,
 * and each sets its bit in m_nFlags. Problems come back as a section, a field, an index (-1 where
 * none applies) and a Korean message for the user. Load has to run before the other two, since
 * they work from m_stored.
 */
#include "TellaneMyInfo.h"

#include "TellaneResult.h"
#include "text_util.h"

#include <cctype>
#include <cstdio>

namespace {

// The service's answers that mean the same for every part.
constexpr int32_t kNotLoggedIn = 2000;
// ChangePasswdRequest.
constexpr int32_t kOldPasswordWrong = 300;
constexpr int32_t kPasswordBreaksRules = 409;

// The main number setting can come back as this literal text; Load treats it as no number.
constexpr const char kNoMainValue[] = "(null)";

std::string Trimmed(std::string_view text)
{
    // The parameter is unsigned because isspace is undefined for negative values, which the bytes
    // of Korean text would be where char is signed.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

std::string Format(const char *format, const std::string &a, long long n = 0)
{
    // The format must take a text first and then, if it wants one, a %lld; an unused number is
    // ignored. Longer results are cut at 511 bytes, so only short texts belong here.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, a.c_str(), n);
    return buffer;
}

// The answer of a request that stored nothing, after what it was storing.
std::string RefusalText(const std::string &what, int32_t result)
{
    // The caller's text already carries its Korean object particle, so it runs straight into the
    // sentence. 2000 asks the user to log in again, a negative code is shown as a lost connection,
    // and other codes appear as a plain refusal with their number.
    if (result == kNotLoggedIn)
        return what + " 저장하지 못했습니다.\n로그인 상태가 아닙니다. 다시 로그인한 뒤 저장해 주십시오.";
    if (result < 0)
        return Format("%s 저장하지 못했습니다.\n서비스에 연결할 수 없습니다. 잠시 후 다시 저장해 주십시오. "
                      "(에러번호 = %lld)",
                      what, result);
    return Format("%s 저장하지 못했습니다. (에러번호 = %lld)", what, result);
}

std::string LineText(const MyInfoLine &line)
{
    return FormatPhoneNumber(line.strUserPhone) + " 회선";
}

std::string SlotName(size_t slot)
{
    return "땡큐 문자" + std::to_string(slot + 1);
}

std::optional<MyInfoProblem> CheckForwardPhones(const MyInfoForm &form, const MyInfoStored &stored)
{
    for (size_t i = 0; i < stored.lines.size(); ++i) {
        const MyInfoLine &line = stored.lines[i];
        // A line the form has no entry for stands with its stored number, so a short form does not
        // erase anything.
        const std::string typed = i < form.forwardPhones.size() ? form.forwardPhones[i] : line.strForwardPhone;
        const auto problem = [&](const std::string &text) {
            return MyInfoProblem{MyInfoSection::General, MyInfoField::ForwardPhone, static_cast<int>(i), text};
        };
        const std::optional<std::string> digits = ForwardPhoneDigits(typed);
        if (!digits)
            return problem(LineText(line) + "의 착신전환 번호는 숫자로만 입력하십시오.");
        // Comparing before the length rule lets an untouched number pass even if it would not be
        // accepted as a new one. A stored 0212345678 shown as 02-1234-5678 comes back to the same
        // digits and is skipped.
        if (*digits == line.strForwardPhone)
            continue;
        if (!IsForwardPhoneAcceptable(*digits))
            return problem(LineText(line) + "의 착신전환 번호는 숫자 9~11자리로 입력하십시오.\n"
                                            "착신전환 번호를 쓰지 않으려면 모두 지우십시오.");
        // A line that is forwarding right now needs its target, so the number cannot be erased
        // until the line's state is changed.
        if (digits->empty() && LineStateForwards(line.nState))
            return problem(LineText(line) + "은 지금 착신전환 중이라 착신전환 번호를 지울 수 없습니다.\n"
                                            "통화설정에서 정상통화로 바꾼 뒤 지우십시오.");
    }
    return std::nullopt;
}

std::optional<MyInfoProblem> CheckThankTemplates(const MyInfoForm &form, const MyInfoStored &stored)
{
    // Unchanged templates are not checked, so texts already stored cannot block the saving of
    // another part.
    if (NormalizeThankTemplates(form.templates) == stored.templates)
        return std::nullopt;
    for (size_t slot = 0; slot < kTellaneThankSlots; ++slot) {
        // The check walks the slots as the user sees them, not the normalized ones. With the first
        // slot blank and a fault in the second, normalizing would move the text up and the message
        // would name the wrong slot. The subject is trimmed as in NormalizeThankTemplates, so one
        // made of blanks counts as missing.
        TellaneThankTemplate t = form.templates[slot];
        t.subject = Trimmed(t.subject);
        const auto problem = [&](MyInfoField field, const std::string &text) {
            return MyInfoProblem{MyInfoSection::ThankTemplates, field, static_cast<int>(slot), SlotName(slot) + text};
        };
        switch (CheckThankTemplate(t)) {
        case ThankTemplateCheck::Ok:
        case ThankTemplateCheck::Unused:
            break;
        case ThankTemplateCheck::SubjectMissing:
            return problem(MyInfoField::ThankSubject,
                           "의 제목을 입력하십시오.\n문자를 지우려면 제목과 내용을 모두 지우십시오.");
        case ThankTemplateCheck::BodyMissing:
            return problem(MyInfoField::ThankBody,
                           "의 내용을 입력하십시오.\n문자를 지우려면 제목과 내용을 모두 지우십시오.");
        case ThankTemplateCheck::SubjectTooLong:
            // Half the byte limit is given as the number of Korean characters, each counted as two
            // bytes.
            return problem(MyInfoField::ThankSubject,
                           "의 제목은 " + std::to_string(kTellaneThankSubjectMaxBytes) + "바이트(한글 " +
                               std::to_string(kTellaneThankSubjectMaxBytes / 2) + "자)까지 쓸 수 있습니다.");
        case ThankTemplateCheck::BodyTooLong:
            return problem(MyInfoField::ThankBody, "의 내용은 " + std::to_string(kTellaneThankBodyMaxBytes) +
                                                       "바이트(한글 " + std::to_string(kTellaneThankBodyMaxBytes / 2) +
                                                       "자)까지 쓸 수 있습니다.");
        }
    }
    return std::nullopt;
}

bool WantsPasswordChange(const MyInfoForm &form)
{
    // One filled field is enough to ask for a change, so that a half-filled form gets a message
    // instead of being silently ignored.
    return !form.strOldPassword.empty() || !form.strNewPassword.empty() || !form.strConfirmPassword.empty();
}

std::optional<MyInfoProblem> CheckPassword(const MyInfoForm &form)
{
    if (!WantsPasswordChange(form))
        return std::nullopt;
    const auto problem = [](MyInfoField field, const char *text) {
        return MyInfoProblem{MyInfoSection::Password, field, -1, text};
    };
    // The checks follow the order of entry, so the first field still missing is the one reported;
    // the comparisons run only once all three are filled.
    if (form.strOldPassword.empty())
        return problem(MyInfoField::OldPassword, "현재 비밀번호를 입력하십시오.");
    if (form.strNewPassword.empty())
        return problem(MyInfoField::NewPassword, "새 비밀번호를 입력하십시오.");
    if (form.strConfirmPassword.empty())
        return problem(MyInfoField::ConfirmPassword, "새 비밀번호를 한 번 더 입력하십시오.");
    if (form.strNewPassword != form.strConfirmPassword)
        return problem(MyInfoField::ConfirmPassword, "새 비밀번호와 비밀번호 확인이 서로 다릅니다.");
    if (form.strNewPassword == form.strOldPassword)
        return problem(MyInfoField::NewPassword, "새 비밀번호가 현재 비밀번호와 같습니다.");
    return std::nullopt;
}

// A read that gave nothing is a failure only when the control says so: no
// lines or no templates is an answer too.
bool ReadFailed(ITellane &tellane, bool gotNothing)
{
    // GetLastResult speaks of the latest reply, so this must be called right after the read it
    // judges, before another call to the control.
    return gotNothing && tellane.GetLastResult() != kTellaneResultOk;
}

} // namespace

MyInfoSection MyInfoSectionOfPage(int32_t nPage)
{
    // An unknown page number opens the general section.
    return nPage == kMyInfoPageThankTemplates ? MyInfoSection::ThankTemplates : MyInfoSection::General;
}

std::optional<std::string> ForwardPhoneDigits(std::string_view typed)
{
    // "010-1234-5678" gives "01012345678", while "+82" gives nullopt because of the plus sign.
    // Empty input gives an empty text, not nullopt: it means the number was erased.
    std::string digits;
    for (const char c : typed) {
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c != '-' && !std::isspace(static_cast<unsigned char>(c)))
            return std::nullopt;
    }
    return digits;
}

TellaneThankTemplates NormalizeThankTemplates(const TellaneThankTemplates &templates)
{
    // Used slots move up and blank ones end last: {A, blank, B} becomes {A, B, blank}. Moving a
    // text across a blank slot is therefore no change when forms are compared. Bodies keep their
    // blanks; only subjects are trimmed.
    TellaneThankTemplates out;
    size_t next = 0;
    for (const TellaneThankTemplate &t : templates) {
        TellaneThankTemplate trimmed{Trimmed(t.subject), t.body};
        if (CheckThankTemplate(trimmed) != ThankTemplateCheck::Unused)
            out[next++] = std::move(trimmed);
    }
    return out;
}

std::optional<MyInfoProblem> CheckMyInfoForm(const MyInfoForm &form, const MyInfoStored &stored)
{
    // The cast keeps the comparison signed. Without it, -1 (no line chosen) would turn into a huge
    // unsigned number and be refused; with it, -1 passes and only an index past the last line is
    // caught.
    if (form.nMainLine >= static_cast<int>(stored.lines.size()))
        return MyInfoProblem{MyInfoSection::General, MyInfoField::MainNumber, -1, "대표번호로 쓸 회선을 고르십시오."};
    if (auto problem = CheckForwardPhones(form, stored))
        return problem;
    if (auto problem = CheckThankTemplates(form, stored))
        return problem;
    return CheckPassword(form);
}

bool CTellaneMyInfo::Load()
{
    // Starting from empty values keeps lines of an earlier Load from mixing with the new ones. A
    // failed read only clears ok and the remaining parts are still read, so after false m_stored
    // may be partly filled.
    m_stored = MyInfoStored();
    bool ok = true;

    const HVDList lines = m_tellane.GetUserPhoneList();
    ok &= !ReadFailed(m_tellane, !lines || lines->empty());
    int nMarkedMain = -1;
    if (lines) {
        for (const HVDObject &o : *lines) {
            MyInfoLine line;
            line.strUserPhone = o.GetText("strUserPhone");
            line.strHVPhone = o.GetText("strHVPhone");
            line.strForwardPhone = o.GetText("strForwardPhone");
            line.nState = o.GetLong("nUserPhoneState");
            // The first line marked as main wins. Its index is the list's size before the line is
            // added.
            if (nMarkedMain < 0 && o.GetLong("nIsMainCallerPhone") == 1)
                nMarkedMain = static_cast<int>(m_stored.lines.size());
            m_stored.lines.push_back(std::move(line));
        }
    }

    std::string main = Trimmed(m_tellane.GetEnv("CONF", "MAIN_NUM"));
    // Judged before the "(null)" text is cleared, because that text is an answer and not a failed
    // read.
    ok &= !ReadFailed(m_tellane, main.empty());
    if (main == kNoMainValue)
        main.clear();
    for (size_t i = 0; i < m_stored.lines.size() && !main.empty(); ++i) {
        const MyInfoLine &line = m_stored.lines[i];
        // The setting may hold either of a line's two numbers, so both are compared.
        if (line.strHVPhone == main || line.strUserPhone == main) {
            m_stored.nMainLine = static_cast<int>(i);
            break;
        }
    }
    // The mark on the lines counts only when the setting matched none of them; if no line is
    // marked either, the index stays negative.
    if (m_stored.nMainLine < 0)
        m_stored.nMainLine = nMarkedMain;

    const HVDList templates = m_tellane.GetSmsThankList();
    ok &= !ReadFailed(m_tellane, !templates || templates->empty());
    if (templates) {
        // The service keeps at most the three slots; a longer answer could
        // not be written back whole, so it is not taken as read.
        ok &= templates->size() <= kTellaneThankSlots;
        for (size_t i = 0; i < templates->size() && i < kTellaneThankSlots; ++i)
            m_stored.templates[i] = {(*templates)[i].GetText("subject"), (*templates)[i].GetText("body")};
    }
    return ok;
}

MyInfoForm CTellaneMyInfo::InitialForm() const
{
    // Forwarding numbers are shown formatted; ForwardPhoneDigits takes the hyphens out again
    // before anything is compared or sent.
    MyInfoForm form;
    form.nMainLine = m_stored.nMainLine;
    for (const MyInfoLine &line : m_stored.lines)
        form.forwardPhones.push_back(FormatPhoneNumber(line.strForwardPhone));
    form.templates = m_stored.templates;
    return form;
}

std::optional<MyInfoProblem> CTellaneMyInfo::Save(const MyInfoForm &form)
{
    // All parts are checked before the first request, so a mistyped password does not leave a new
    // main number already stored.
    if (auto problem = CheckMyInfoForm(form, m_stored))
        return problem;
    // The list's order is the order of storing, and the first refusal stops it. What was stored
    // before stays stored: if the forwarding number is refused after the main number went through,
    // the next Save finds the main number unchanged and begins with the forwarding number.
    for (const auto step : {&CTellaneMyInfo::SaveMainNumber, &CTellaneMyInfo::SaveForwardPhones,
                            &CTellaneMyInfo::SaveThankTemplates, &CTellaneMyInfo::SavePassword})
        if (auto problem = (this->*step)(form))
            return problem;
    return std::nullopt;
}

std::optional<MyInfoProblem> CTellaneMyInfo::SaveMainNumber(const MyInfoForm &form)
{
    // A negative index means no choice was made, so a main number can be replaced here but not
    // removed. CheckMyInfoForm has already refused an index past the end, which the access below
    // relies on.
    if (form.nMainLine < 0 || form.nMainLine == m_stored.nMainLine)
        return std::nullopt;
    const MyInfoLine &line = m_stored.lines[form.nMainLine];
    // The service keeps the operator number, as it hands it out.
    const int32_t result = m_tellane.SetMainNum(line.strHVPhone.empty() ? line.strUserPhone : line.strHVPhone);
    if (result != kTellaneResultOk)
        return MyInfoProblem{MyInfoSection::General, MyInfoField::MainNumber, -1, RefusalText("대표번호를", result)};
    m_stored.nMainLine = form.nMainLine;
    m_nFlags |= kMyInfoChangedMainNumber;
    return std::nullopt;
}

std::optional<MyInfoProblem> CTellaneMyInfo::SaveForwardPhones(const MyInfoForm &form)
{
    for (size_t i = 0; i < m_stored.lines.size() && i < form.forwardPhones.size(); ++i) {
        MyInfoLine &line = m_stored.lines[i];
        // Save has refused text that is no number before this point, so the fallback only keeps
        // the stored number rather than sending something odd.
        const std::string digits = ForwardPhoneDigits(form.forwardPhones[i]).value_or(line.strForwardPhone);
        if (digits == line.strForwardPhone)
            continue;
        const int32_t result = m_tellane.SetForwardPhone(line.strUserPhone, digits);
        if (result != kTellaneResultOk)
            return MyInfoProblem{MyInfoSection::General, MyInfoField::ForwardPhone, static_cast<int>(i),
                                 RefusalText(LineText(line) + "의 착신전환 번호를", result)};
        // Recorded line by line, as each line is its own request: if the third is refused, the
        // first two are not sent again on the next try.
        line.strForwardPhone = digits;
        m_nFlags |= kMyInfoChangedForwardPhones;
    }
    return std::nullopt;
}

std::optional<MyInfoProblem> CTellaneMyInfo::SaveThankTemplates(const MyInfoForm &form)
{
    // All slots travel in one request, in their moved-up form, so clearing the first slot also
    // shifts the others at the service.
    const TellaneThankTemplates templates = NormalizeThankTemplates(form.templates);
    if (templates == m_stored.templates)
        return std::nullopt;
    const int32_t result = m_tellane.SetSmsThankList(templates);
    // The refusal covers the whole list and names no slot, so the message points at the first one.
    if (result != kTellaneResultOk)
        return MyInfoProblem{MyInfoSection::ThankTemplates, MyInfoField::ThankSubject, 0,
                             RefusalText("땡큐 문자를", result)};
    m_stored.templates = templates;
    m_nFlags |= kMyInfoChangedThankTemplates;
    return std::nullopt;
}

std::optional<MyInfoProblem> CTellaneMyInfo::SavePassword(const MyInfoForm &form)
{
    if (!WantsPasswordChange(form))
        return std::nullopt;
    const int32_t result = m_tellane.ChangePasswdRequest(form.strOldPassword, form.strNewPassword);
    // m_stored holds no password to update; the flag alone records the change.
    if (result == kTellaneResultOk) {
        m_nFlags |= kMyInfoChangedPassword;
        return std::nullopt;
    }
    const auto problem = [](MyInfoField field, std::string text) {
        return MyInfoProblem{MyInfoSection::Password, field, -1, std::move(text)};
    };
    // Two codes have their own meaning for this request and lead to the field to correct. The
    // rest, a lost login or connection included, go through RefusalText.
    if (result == kOldPasswordWrong)
        return problem(MyInfoField::OldPassword, "현재 비밀번호가 맞지 않습니다.");
    if (result == kPasswordBreaksRules)
        return problem(MyInfoField::NewPassword,
                       "새 비밀번호가 규칙에 맞지 않습니다.\n영문, 숫자, 특수문자를 모두 섞어 8자 이상으로 정하고, "
                       "연속된 문자나 숫자, 아이디, 회선번호는 넣지 마십시오.");
    return problem(MyInfoField::OldPassword, RefusalText("비밀번호를", result));
}
