/*
 * Shows the user's own settings in a modal window with three notebook pages: lines and forwarding
 * numbers, thank-you message templates, and the password change. The constructor builds the pages
 * from the model's stored lines and fills them from its initial form; saving gathers the widgets
 * of all pages into one MyInfoForm and hands it to the model. The model answers with a problem,
 * which is shown at the field concerned while the window stays open, or with nothing, which closes
 * it with wxID_OK. Widgets and form entries are matched by position alone, so lines, slots and
 * pages must keep one order throughout.
 */
#include "CTellaneMyInfoDlg.h"

#include "FitToTexts.h"
#include "cp949.h"
#include "text_util.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

constexpr int kNoteWidth = 440;
constexpr int kBoxWidth = 300;
const wxColour kHeadingColour(60, 60, 170);
const wxColour kNoteColour(90, 90, 90);
const wxColour kErrorColour(200, 30, 30);
const wxColour kInfoColour(40, 90, 170);

// The model's texts are UTF-8 and the widgets hold wxString; text passes through this function or
// Utf8 below whenever it crosses over. Bytes that are not valid UTF-8 come out as an empty string.
wxString Wx(const std::string &utf8)
{
    return wxString::FromUTF8(utf8);
}

std::string Utf8(const wxString &text)
{
    return text.utf8_string();
}

// The parent must be the static box itself for a note placed inside one, otherwise the note would
// be its sibling. Wrap puts line breaks into the label at kNoteWidth pixels.
wxStaticText *Note(wxWindow *parent, const std::string &text)
{
    auto *note = new wxStaticText(parent, wxID_ANY, Wx(text));
    note->SetForegroundColour(kNoteColour);
    note->Wrap(kNoteWidth);
    return note;
}

// State 4 has no name here and, like any unknown number, gives an empty label instead of an error.
const char *StateName(int state)
{
    switch (state) {
    case 0:
        return "정상통화";
    case 1:
        return "착신전환";
    case 2:
        return "부재중 착전";
    case 3:
        return "부재중 멘트";
    case 5:
        return "부재중 AI메모";
    default:
        return "";
    }
}

// These numbers are the order of the AddPage calls in the constructor, and Section() holds the
// reverse mapping; moving a page means changing all three places.
int PageOf(MyInfoSection section)
{
    switch (section) {
    case MyInfoSection::General:
        return 0;
    case MyInfoSection::ThankTemplates:
        return 1;
    case MyInfoSection::Password:
        return 2;
    }
    return 0;
}

} // namespace

// The dialog keeps a reference to the model, which must therefore outlive it. The page builders
// read m_model, so it is set in the initialiser list before they run.
CTellaneMyInfoDlg::CTellaneMyInfoDlg(CTellaneMyInfo &model, bool loaded, MyInfoSection section)
    : wxDialog(nullptr, wxID_ANY, Wx("내 정보 설정"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxCLOSE_BOX | wxSTAY_ON_TOP),
      m_model(model)
{
    // Set before any child exists, because children take their font from the parent when they are
    // created.
    SetFont(wxFont(wxFontInfo(9).FaceName("NanumGothic")));
    SetBackgroundColour(*wxWHITE);
    auto *sizer = new wxBoxSizer(wxVERTICAL);

    auto *heading = new wxStaticText(this, wxID_ANY, Wx("내 정보 설정"));
    heading->SetFont(GetFont().Bold().Larger());
    heading->SetForegroundColour(kHeadingColour);
    sizer->Add(heading, 0, wxLEFT | wxRIGHT | wxTOP, 16);
    sizer->Add(Note(this, "서비스에 등록된 내 정보를 바꿉니다. 바꾼 내용은 '저장'을 눌러야 서비스에 반영됩니다."), 0,
               wxLEFT | wxRIGHT | wxTOP, 16);

    m_pBook = new wxNotebook(this, wxID_ANY);
    m_pBook->AddPage(BuildGeneralPage(m_pBook), Wx("기본 정보"));
    m_pBook->AddPage(BuildThankPage(m_pBook), Wx("땡큐 문자"));
    m_pBook->AddPage(BuildPasswordPage(m_pBook), Wx("비밀번호 변경"));
    sizer->Add(m_pBook, 1, wxEXPAND | wxALL, 12);

    m_pStatus = new wxStaticText(this, wxID_ANY, wxEmptyString);
    // Room for a message of three lines: a message never resizes the window.
    m_pStatus->SetMinSize(wxSize(-1, 3 * GetCharHeight() + 6));
    sizer->Add(m_pStatus, 0, wxEXPAND | wxLEFT | wxRIGHT, 16);

    auto *buttons = new wxBoxSizer(wxHORIZONTAL);
    m_pSave = new wxButton(this, IDC_SAVE, Wx("저장"));
    auto *close = new wxButton(this, IDC_CLOSE, Wx("닫기"));
    buttons->Add(m_pSave, 0, wxRIGHT, 8);
    buttons->Add(close);
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 12);

    // The contents go in before the window is fitted, so the byte counts already have their text
    // when sizes are measured.
    FillFromForm(m_model.InitialForm());
    FitLabelsToTheirTexts(*this);
    SetSizerAndFit(sizer);
    // Chosen before the page-changed handler is bound below, so this first selection does not
    // trigger a remeasurement.
    SelectSection(section);
    // Escape now acts as the close button, whose handler ends the dialog with wxID_CANCEL.
    SetEscapeId(IDC_CLOSE);
    CentreOnScreen();

    m_pBook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent &event) {
        event.Skip();
        if (wxWindow *page = m_pBook->GetCurrentPage())
            RemeasureShownPage(*this, *page);
    });
    // GTK measures the text boxes of a page that has never been drawn by a
    // style older than their font, lower than they draw: the window grew
    // under the user's pointer when a tab first brought such a page forward.
    // Once the first page has been drawn, its one-line box tells every
    // one-line box its height, and the window takes the room of the largest
    // page before a tab is chosen.
    const auto measureAll = [this](wxPaintEvent &event) {
        // Skipping lets the page go on to its normal painting.
        event.Skip();
        if (m_bPagesMeasuring)
            return;
        // Raised at the first paint and not lowered here, so later paints, including those caused
        // by switching pages below, do not start another round.
        m_bPagesMeasuring = true;
        // Deferred until the paint event is over, since the boxes have their drawn height only
        // then and pages should not be switched in the middle of painting.
        CallAfter([this] {
            GiveOneLineBoxesTheirDrawnHeight(*m_pBook->GetCurrentPage(), *this);
            const int shown = m_pBook->GetSelection();
            for (size_t page = 0; page < m_pBook->GetPageCount(); ++page) {
                // ChangeSelection, unlike SetSelection, sends no page-changed event, so the
                // handler above does not run for these passing switches.
                m_pBook->ChangeSelection(page);
                RemeasureShownPage(*this, *m_pBook->GetPage(page));
            }
            m_pBook->ChangeSelection(static_cast<size_t>(shown));
            RemeasureShownPage(*this, *m_pBook->GetCurrentPage());
            m_bPagesMeasured = true;
        });
    };
    // Bound to all pages because the section argument decides which of them is painted first.
    for (size_t page = 0; page < m_pBook->GetPageCount(); ++page)
        m_pBook->GetPage(page)->Bind(wxEVT_PAINT, measureAll);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent &) { OnSave(); }, IDC_SAVE);
    // Closes without asking the model to save, so edits made in the window are dropped.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent &) { EndModal(wxID_CANCEL); }, IDC_CLOSE);
    if (!loaded) {
        // What could not be read must not be written back as empty.
        m_pSave->Disable();
        ShowStatus("서비스에서 내 정보를 읽지 못했습니다. 창을 닫고 잠시 후 다시 열어 주십시오.", true);
    }
}

// The choice entries and the forwarding boxes are both made in the order of Stored().lines.
// Position i therefore means line i in nMainLine as well as in forwardPhones, and skipping a line
// in either loop would assign numbers to the wrong line.
wxWindow *CTellaneMyInfoDlg::BuildGeneralPage(wxWindow *parent)
{
    auto *page = new wxPanel(parent);
    page->SetBackgroundColour(*wxWHITE);
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    const std::vector<MyInfoLine> &lines = m_model.Stored().lines;

    auto *mainBox = new wxStaticBoxSizer(wxVERTICAL, page, Wx("대표번호"));
    mainBox->Add(Note(mainBox->GetStaticBox(), "발신번호를 고를 때 먼저 선택되는 회선입니다."), 0, wxALL, 6);
    m_pMainNumber = new wxChoice(mainBox->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxSize(kBoxWidth / 2 + 40, -1));
    for (const MyInfoLine &line : lines)
        m_pMainNumber->Append(Wx(FormatPhoneNumber(line.strUserPhone)));
    // Without lines the choice stays empty and disabled, and its selection reads as -1.
    m_pMainNumber->Enable(!lines.empty());
    mainBox->Add(m_pMainNumber, 0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
    sizer->Add(mainBox, 0, wxEXPAND | wxALL, 10);

    auto *forwardBox = new wxStaticBoxSizer(wxVERTICAL, page, Wx("착신전환 번호"));
    wxWindow *frame = forwardBox->GetStaticBox();
    forwardBox->Add(Note(frame, "착신전환과 부재중 착전 때 전화를 돌려 받을 번호입니다. 숫자 9~11자리로 입력하고, "
                                "쓰지 않는 회선은 비워 두십시오."),
                    0, wxALL, 6);
    auto *grid = new wxFlexGridSizer(3, 6, 12);
    grid->AddGrowableCol(2);
    for (const MyInfoLine &line : lines) {
        auto *number = new wxStaticText(frame, wxID_ANY, Wx(FormatPhoneNumber(line.strUserPhone)));
        number->SetFont(number->GetFont().Bold());
        auto *state = new wxStaticText(frame, wxID_ANY, Wx(StateName(line.nState)));
        state->SetForegroundColour(kNoteColour);
        auto *box = new wxTextCtrl(frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(150, -1));
        // The box takes up to 20 characters of any sort, more than the 9 to 11 digits the note
        // asks for; nothing is checked while typing.
        box->SetMaxLength(20);
        grid->Add(number, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(state, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(box, 0, wxALIGN_CENTER_VERTICAL);
        m_forwardBoxes.push_back(box);
    }
    if (lines.empty())
        forwardBox->Add(Note(frame, "사용 중인 회선이 없습니다."), 0, wxALL, 6);
    forwardBox->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
    sizer->Add(forwardBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);

    page->SetSizer(sizer);
    return page;
}

// Builds one framed group for each template slot. The three widget arrays share the slot as index,
// which is also the index into the form's templates; only the title counts from one, so slot 0 is
// headed "땡큐 문자1".
wxWindow *CTellaneMyInfoDlg::BuildThankPage(wxWindow *parent)
{
    auto *page = new wxPanel(parent);
    page->SetBackgroundColour(*wxWHITE);
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(Note(page, "통화내역 목록의 오른쪽 버튼 메뉴 '땡큐 문자 보내기'에 이 순서대로 나옵니다. "
                          "문자를 지우려면 제목과 내용을 모두 지우십시오."),
               0, wxALL, 10);
    for (size_t slot = 0; slot < kTellaneThankSlots; ++slot) {
        auto *box = new wxStaticBoxSizer(wxVERTICAL, page, Wx("땡큐 문자" + std::to_string(slot + 1)));
        wxWindow *frame = box->GetStaticBox();
        auto *grid = new wxFlexGridSizer(2, 4, 8);
        grid->AddGrowableCol(1);
        m_subjectBoxes[slot] = new wxTextCtrl(frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(kBoxWidth, -1));
        m_bodyBoxes[slot] =
            new wxTextCtrl(frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(kBoxWidth, 48), wxTE_MULTILINE);
        grid->Add(new wxStaticText(frame, wxID_ANY, Wx("제목")), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(m_subjectBoxes[slot], 1, wxEXPAND);
        grid->Add(new wxStaticText(frame, wxID_ANY, Wx("내용")), 0, wxALIGN_TOP | wxTOP, 4);
        grid->Add(m_bodyBoxes[slot], 1, wxEXPAND);
        box->Add(grid, 0, wxEXPAND | wxALL, 6);
        // Without wxST_NO_AUTORESIZE the label would shrink to its text at each update and lose
        // its alignment to the right edge.
        m_byteCounts[slot] = new wxStaticText(frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                              wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
        m_byteCounts[slot]->SetForegroundColour(kNoteColour);
        box->Add(m_byteCounts[slot], 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
        sizer->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
        // One label counts both boxes, so either of them refreshes it. The binding comes after the
        // label is created because UpdateByteCount uses all three widgets, and the slot is
        // captured by value since the loop variable is gone when the event arrives.
        for (wxTextCtrl *text : {m_subjectBoxes[slot], m_bodyBoxes[slot]})
            text->Bind(wxEVT_TEXT, [this, slot](wxCommandEvent &event) {
                UpdateByteCount(slot);
                event.Skip();
            });
    }
    page->SetSizer(sizer);
    return page;
}

// The note only tells the user the password rules; this page does not test them. The boxes start
// empty, and FillFromForm leaves them so.
wxWindow *CTellaneMyInfoDlg::BuildPasswordPage(wxWindow *parent)
{
    auto *page = new wxPanel(parent);
    page->SetBackgroundColour(*wxWHITE);
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(Note(page, "새 비밀번호는 영문, 숫자, 특수문자를 모두 섞어 8자 이상으로 정하십시오. 연속된 문자나 "
                          "숫자(abc, 123), 아이디, 회선번호는 넣을 수 없습니다."),
               0, wxALL, 10);
    auto *grid = new wxFlexGridSizer(2, 10, 12);
    // Adds a label and its box together, which fills exactly one row of the two-column grid.
    const auto add = [&](const char *label) {
        auto *box = new wxTextCtrl(page, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(200, -1), wxTE_PASSWORD);
        box->SetMaxLength(50);
        grid->Add(new wxStaticText(page, wxID_ANY, Wx(label)), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(box);
        return box;
    };
    m_pOldPassword = add("현재 비밀번호");
    m_pNewPassword = add("새 비밀번호");
    m_pConfirmPassword = add("새 비밀번호 확인");
    sizer->Add(grid, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    sizer->Add(Note(page, "비밀번호를 바꾸면 프로그램이 로그아웃됩니다. 새 비밀번호로 다시 로그인해 주십시오."), 0,
               wxALL, 10);
    page->SetSizer(sizer);
    return page;
}

void CTellaneMyInfoDlg::FillFromForm(const MyInfoForm &form)
{
    // An index outside the list, such as -1, leaves the choice without a selection.
    if (form.nMainLine >= 0 && form.nMainLine < static_cast<int>(m_pMainNumber->GetCount()))
        m_pMainNumber->SetSelection(form.nMainLine);
    // Stops at the shorter of the two, so a form with fewer numbers than lines leaves the
    // remaining boxes empty.
    for (size_t i = 0; i < m_forwardBoxes.size() && i < form.forwardPhones.size(); ++i)
        m_forwardBoxes[i]->ChangeValue(Wx(form.forwardPhones[i]));
    for (size_t slot = 0; slot < kTellaneThankSlots; ++slot) {
        // ChangeValue sends no text event, so the handlers bound in BuildThankPage stay quiet and
        // the count has to be updated by hand below.
        m_subjectBoxes[slot]->ChangeValue(Wx(form.templates[slot].subject));
        m_bodyBoxes[slot]->ChangeValue(Wx(form.templates[slot].body));
        UpdateByteCount(slot);
    }
}

// Collects the contents of all pages as typed, without trimming or checking, whichever page is in
// front. nMainLine is -1 if no number is chosen, and forwardPhones gets one entry per line, empty
// ones included, to keep the positions aligned.
MyInfoForm CTellaneMyInfoDlg::ReadForm() const
{
    MyInfoForm form;
    form.nMainLine = m_pMainNumber->GetSelection();
    for (const wxTextCtrl *box : m_forwardBoxes)
        form.forwardPhones.push_back(Utf8(box->GetValue()));
    for (size_t slot = 0; slot < kTellaneThankSlots; ++slot)
        form.templates[slot] = {Utf8(m_subjectBoxes[slot]->GetValue()), Utf8(m_bodyBoxes[slot]->GetValue())};
    form.strOldPassword = Utf8(m_pOldPassword->GetValue());
    form.strNewPassword = Utf8(m_pNewPassword->GetValue());
    form.strConfirmPassword = Utf8(m_pConfirmPassword->GetValue());
    return form;
}

// The limits are counted in code page 949, where a Korean syllable takes two bytes and an ASCII
// character one: "감사 1" counts as 6, though it is 8 bytes in UTF-8. Going over a limit turns the
// label red but does not stop the typing; a text exactly at the limit is still within it.
void CTellaneMyInfoDlg::UpdateByteCount(size_t slot)
{
    const size_t subject = Cp949ByteLength(Utf8(m_subjectBoxes[slot]->GetValue()));
    const size_t body = Cp949ByteLength(Utf8(m_bodyBoxes[slot]->GetValue()));
    m_byteCounts[slot]->SetLabel(Wx("제목 " + std::to_string(subject) + "/" +
                                    std::to_string(kTellaneThankSubjectMaxBytes) + "바이트   내용 " +
                                    std::to_string(body) + "/" + std::to_string(kTellaneThankBodyMaxBytes) + "바이트"));
    const bool over = subject > kTellaneThankSubjectMaxBytes || body > kTellaneThankBodyMaxBytes;
    m_byteCounts[slot]->SetForegroundColour(over ? kErrorColour : kNoteColour);
    m_byteCounts[slot]->Refresh();
}

// Reverse of PageOf; a notebook without a selection counts as the general page.
MyInfoSection CTellaneMyInfoDlg::Section() const
{
    switch (m_pBook->GetSelection()) {
    case 1:
        return MyInfoSection::ThankTemplates;
    case 2:
        return MyInfoSection::Password;
    default:
        return MyInfoSection::General;
    }
}

void CTellaneMyInfoDlg::SelectSection(MyInfoSection section)
{
    m_pBook->SetSelection(PageOf(section));
}

// Gives null for a field that is not a password, which FieldOf passes on as "no widget to focus".
wxTextCtrl *CTellaneMyInfoDlg::PasswordBox(MyInfoField field) const
{
    switch (field) {
    case MyInfoField::OldPassword:
        return m_pOldPassword;
    case MyInfoField::NewPassword:
        return m_pNewPassword;
    case MyInfoField::ConfirmPassword:
        return m_pConfirmPassword;
    default:
        return nullptr;
    }
}

std::string CTellaneMyInfoDlg::StatusText() const
{
    return Utf8(m_pStatus->GetLabel());
}

void CTellaneMyInfoDlg::ShowStatus(const std::string &text, bool error)
{
    m_pStatus->SetForegroundColour(error ? kErrorColour : kInfoColour);
    m_pStatus->SetLabel(Wx(text));
    // The 32 is the status line's 16-pixel border on both sides, so a client area 500 wide wraps
    // at 468. SetLabel comes first because Wrap works by breaking the current label.
    m_pStatus->Wrap(GetClientSize().x - 32);
    Layout();
}

wxWindow *CTellaneMyInfoDlg::FieldOf(const MyInfoProblem &problem) const
{
    // A negative index becomes 0 before the cast; -1 as size_t would be a huge number and miss the
    // first entry. An index past the end gives null in the cases below.
    const auto index = static_cast<size_t>(problem.index < 0 ? 0 : problem.index);
    switch (problem.field) {
    case MyInfoField::MainNumber:
        return m_pMainNumber;
    case MyInfoField::ForwardPhone:
        return index < m_forwardBoxes.size() ? m_forwardBoxes[index] : nullptr;
    case MyInfoField::ThankSubject:
        return index < kTellaneThankSlots ? m_subjectBoxes[index] : nullptr;
    case MyInfoField::ThankBody:
        return index < kTellaneThankSlots ? m_bodyBoxes[index] : nullptr;
    default:
        return PasswordBox(problem.field);
    }
}

void CTellaneMyInfoDlg::ShowProblem(const MyInfoProblem &problem)
{
    // The page must come to the front first, since a widget on a hidden page cannot usefully take
    // the focus.
    SelectSection(problem.section);
    ShowStatus(problem.text, true);
    if (wxWindow *field = FieldOf(problem)) {
        field->SetFocus();
        // The main number is a wxChoice, for which the cast gives null; it gets the focus but has
        // no text to select.
        if (auto *text = dynamic_cast<wxTextCtrl *>(field))
            text->SelectAll();
    }
}

void CTellaneMyInfoDlg::OnSave()
{
    // Repeats the button's state for calls that do not come from a click, so a form that was never
    // loaded cannot be saved.
    if (!m_pSave->IsEnabled())
        return;
    // Clears the message of an earlier attempt, which would otherwise remain in view during this
    // one.
    ShowStatus("", false);
    if (const std::optional<MyInfoProblem> problem = m_model.Save(ReadForm())) {
        ShowProblem(*problem);
        // The window stays open with everything typed still in place, ready for another try.
        return;
    }
    EndModal(wxID_OK);
}
