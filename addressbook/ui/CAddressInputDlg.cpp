/*
 * Builds the form for one address-book entry, fills it from its own copy of the record and saves
 * what the user typed. ShowAddressData carries data from the record to the controls; ValidateInput
 * hands the controls' text, together with the record, to ValidateAddressInput. Only after that
 * check passes does the OK handler find the tree item and let the tree's editor add or change the
 * entry. An entry number of zero or less means adding, and book type 3 blocks saving, group change
 * and postal search. ShowAddressData hides the block marks, so RefreshBlockMarks has to follow it.
 */
#include "CAddressInputDlg.h"

#include "CAddressGroupInputDlg.h"
#include "CAddressbookService.h"
#include "CAddressbookTree.h"
#include "CHoverButton.h"
#include "CMessageBox.h"
#include "IAddressbookPageHost.h"
#include "address_input_rules.h"
#include "addressbook_labels.h"
#include "app_titles.h"
#include "daily_log.h"
#include "skin_bitmap.h"
#include "skin_names.h"
#include "text_util.h"
#include "ScreenPlacement.h"

#include <wx/dcbuffer.h>
#include <wx/radiobut.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// Record text is UTF-8 while the controls take wxString, so text passes through W on its way in
// and through U on its way out. FromUTF8 gives an empty string for bytes that are not valid UTF-8.
wxString W(const std::string &text)
{
    return wxString::FromUTF8(text);
}

const wxColour kNumberLabelBrush(0xEB, 0xEE, 0xEF);

// Picks out the four phone fields, whose labels get the light brush and a narrower width.
bool IsNumberField(int id)
{
    return id == CAddressInputDlg::IDC_EDIT_MOBILE || id == CAddressInputDlg::IDC_EDIT_OFFICE ||
           id == CAddressInputDlg::IDC_EDIT_HOME || id == CAddressInputDlg::IDC_EDIT_FAX;
}

std::string U(const wxString &text)
{
    return text.utf8_string();
}

// Fields in tab order: id, label, label id, position and whether Enter
// breaks the line in it.
struct FieldSpec {
    int id;
    // Null where a field has no label of its own: the title box sits on the team's line and shares
    // its label.
    const char *label;
    wxRect rect;
    bool multiLine;
};

// The constructor creates the boxes in this order, and creation order is what Tab and Enter
// follow. Another multi-line field needs more than its flag here: OnCharHook names the multi-line
// ids itself, and ShowAddressData converts their line breaks one by one.
const FieldSpec kFields[] = {
    {CAddressInputDlg::IDC_EDIT_NAME, "성명", {120, 50, 165, 17}, false},
    {CAddressInputDlg::IDC_EDIT_MOBILE, "휴대폰", {120, 124, 165, 17}, false},
    {CAddressInputDlg::IDC_EDIT_OFFICE, "사무실", {120, 147, 165, 17}, false},
    {CAddressInputDlg::IDC_EDIT_HOME, "집", {120, 170, 165, 17}, false},
    {CAddressInputDlg::IDC_EDIT_FAX, "팩스", {120, 193, 165, 17}, false},
    {CAddressInputDlg::IDC_EDIT_COMPANY, "회사명", {109, 234, 266, 19}, false},
    {CAddressInputDlg::IDC_EDIT_TEAM, "부서/직책", {109, 258, 131, 19}, false},
    {CAddressInputDlg::IDC_EDIT_TITLE, nullptr, {244, 258, 131, 19}, false},
    {CAddressInputDlg::IDC_EDIT_BUSINESS, "담당 업무", {109, 280, 266, 19}, false},
    {CAddressInputDlg::IDC_EDIT_ZIPCODE, "우편번호", {109, 302, 63, 19}, false},
    {CAddressInputDlg::IDC_EDIT_ADDRESS, "주소", {109, 324, 266, 19}, false},
    {CAddressInputDlg::IDC_EDIT_EMAIL, "이메일", {109, 346, 266, 19}, false},
    {CAddressInputDlg::IDC_EDIT_MEMO, "인물 메모", {109, 368, 266, 32}, true},
    {CAddressInputDlg::IDC_EDIT_BIRTHDAY, "생년월일", {109, 402, 132, 19}, false},
    {CAddressInputDlg::IDC_EDIT_RELATED, "인맥분류", {109, 424, 266, 19}, false},
    {CAddressInputDlg::IDC_EDIT_HOWKNOW, "만난상황", {109, 446, 266, 32}, true},
    {CAddressInputDlg::IDC_EDIT_RECOMMENDER, "추천인", {109, 480, 266, 19}, false},
    {CAddressInputDlg::IDC_EDIT_FAVORITY, "관심사", {109, 502, 266, 32}, true},
};

// Looks the flag up in kFields, so ValidateInput and the constructor agree on which boxes hold
// several lines. An id not in the table counts as single-line.
bool IsMultiLineField(int id)
{
    for (const auto &f : kFields)
        if (f.id == id)
            return f.multiLine;
    return false;
}

} // namespace

// The record is copied into the window, so typing and group changes leave the caller's record
// alone. All controls are created before ShowAddressData runs at the end, because that method uses
// them without testing for null.
CAddressInputDlg::CAddressInputDlg(CAddressbookTree &tree, IAddressbookPageHost &page, const CAddressTbData &record)
    : wxDialog(nullptr, wxID_ANY, wxString(), wxDefaultPosition, wxSize(kWidth, kHeight),
               wxBORDER_SIMPLE | wxSYSTEM_MENU),
      m_tree(tree), m_page(page), m_objAddressData(record)
{
    // wxAutoBufferedPaintDC in OnPaint requires this style; it also stops the system from erasing
    // the background before each paint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_body = LoadSkinBitmap(IDB_ADDRINPUT_BACKGROUND);
    // The windows' face at the size whose line fits the 17-pixel boxes.
    SetFont(SkinFont("돋움", 13, false));
    m_pTitle = new wxStaticText(this, IDC_STATIC_TITLE, wxString(), wxPoint(12, 12), wxSize(370, 20));
    m_pTitle->SetFont(wxFont(wxFontInfo(10).FaceName("NanumGothic").Bold()));
    m_pTitle->SetForegroundColour(*wxWHITE);
    // The labels of the name, the group and the four numbers lie on their
    // light brush, the others on the form's white; all in black.
    const auto label = [this](int id, const char *text, const wxRect &place, bool number) {
        auto *l = new wxStaticText(this, id, W(text), place.GetPosition(), place.GetSize());
        l->SetForegroundColour(*wxBLACK);
        l->SetBackgroundColour(number ? kNumberLabelBrush : *wxWHITE);
        return l;
    };
    // The name's label is made here because it does not line up with its box (y 49 against 50) and
    // has a fixed id; the loop below therefore leaves the name out.
    label(1026, "성명", {31, 49, 78, 19}, true);
    for (const FieldSpec &f : kFields) {
        long style = f.multiLine ? (wxTE_MULTILINE) : 0;
        if (f.id == IDC_EDIT_ZIPCODE)
            style |= wxTE_READONLY;
        auto *edit = new wxTextCtrl(this, f.id, wxString(), f.rect.GetPosition(), f.rect.GetSize(), style);
        if (f.id == IDC_EDIT_ZIPCODE) {
            edit->Disable();
            // A click on the postal code starts the search, since the code is not typed by hand
            // but filled in by the search result.
            edit->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent &) { OnBnClicked_btnPostalSearch(); });
        }
        // Number labels are 68 wide, not 78, to leave room for the block mark: 31 + 68 = 99, which
        // is the x position of the marks. At full width the label would reach 109 and lie over the
        // mark.
        if (f.label && f.id != IDC_EDIT_NAME)
            label(wxID_ANY, f.label, {31, f.rect.y, IsNumberField(f.id) ? 68 : 78, 19}, IsNumberField(f.id));
    }
    label(wxID_ANY, "그룹", {31, 73, 78, 19}, true);
    m_pBookLabel = new wxStaticText(this, IDC_STATIC_BOOK, wxString(), wxPoint(120, 74), wxSize(70, 16));
    new wxTextCtrl(this, IDC_EDIT_GROUP, wxString(), wxPoint(190, 73), wxSize(145, 17), wxTE_READONLY);
    // The picture buttons keep their captions as labels: the pictures show
    // them, the labels name the buttons.
    auto pictureButton = [this](int id, const char *caption, const wxPoint &at, unsigned bitmap) {
        auto *button = new CHoverButton(this, id, at);
        button->LoadBitmap(bitmap);
        button->SetLabel(W(caption));
        return button;
    };
    m_pBtnGroup = pictureButton(IDC_BTN_GROUP, "변경", wxPoint(338, 71), IDB_ADDRINPUT_BTN_GROUP);
    m_pBtnPostal = pictureButton(IDC_BTN_POSTAL, "우편번호 찾기", wxPoint(177, 302), IDB_ADDRINPUT_BTN_POSTAL);
    // wxRB_GROUP opens a new radio group and the lunar button joins it, so setting one clears the
    // other.
    m_pSolar = new wxRadioButton(this, IDC_RADIO_SOLAR, W("양력"), wxPoint(249, 402), wxSize(42, 19), wxRB_GROUP);
    m_pLunar = new wxRadioButton(this, IDC_RADIO_LUNAR, W("음력"), wxPoint(295, 402), wxSize(42, 19));
    m_pBtnOk = pictureButton(IDC_BTN_OK, "등록", wxPoint(109, 547), IDB_ADDRINPUT_BTN_ADD);
    auto *cancel = pictureButton(IDC_BTN_CANCEL, "취소", wxPoint(203, 547), IDB_ADDRINPUT_BTN_CANCEL);
    // One block button and one mark per number: mobile, office, home, fax.
    const int rows[4] = {124, 146, 169, 192};
    const wxBitmap mark = LoadSkinBitmap(IDB_ADDRINPUT_MARK_BLOCK);
    for (int i = 0; i < 4; ++i) {
        const auto n = static_cast<size_t>(i);
        // Ids run on from the mobile one: the buttons take 1309 to 1312 and the marks 1313 to
        // 1316, so a fifth button would collide with the first mark.
        m_blockButtons[n] = pictureButton(IDC_BTN_BLOCK_MOBILE + i, "통화/문자 수신차단", wxPoint(288, rows[i]),
                                          IDB_ADDRINPUT_BTN_BLOCK);
        // The handler counts numbers from 1 while the arrays count from 0, hence i + 1. The loop
        // variable is captured by value, as it is gone when the click comes.
        m_blockButtons[n]->Bind(wxEVT_BUTTON, [this, i](wxCommandEvent &) { OnBnClicked_btnBlock(i + 1); });
        m_blockMarks[n] = new wxStaticBitmap(this, IDC_MARK_BLOCK_MOBILE + i, mark, wxPoint(99, rows[i]), wxSize(15, 15));
        m_blockMarks[n]->SetName("Block");
        m_blockMarks[n]->Hide();
    }
    m_pBtnOk->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnOK(); });
    cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnCancel(); });
    m_pBtnGroup->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnGroupChange(); });
    m_pBtnPostal->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClicked_btnPostalSearch(); });
    // The close event is not skipped, so closing the window only hides it, just as the cancel
    // button does.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &) { OnBnClicked_btnCancel(); });
    Bind(wxEVT_CHAR_HOOK, &CAddressInputDlg::OnCharHook, this);
    Bind(wxEVT_PAINT, &CAddressInputDlg::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CAddressInputDlg::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent &) { m_capture.Release(); });
    Bind(wxEVT_MOTION, [this](wxMouseEvent &e) {
        if (m_capture.IsHeld() && e.Dragging()) {
            // The window's origin is the mouse's screen position minus the point where the body
            // was grabbed. Grabbed at (50, 20) with the mouse now at screen (450, 320), the window
            // moves to (400, 300).
            Move(ClientToScreen(e.GetPosition()) - m_dragStart);
        }
    });
    ShowAddressData();
}

CAddressInputDlg::~CAddressInputDlg() = default;

// Gives null for an id that is absent or not a text box. Callers in this class use the result
// unchecked, so they must pass ids of text boxes made in the constructor.
wxTextCtrl *CAddressInputDlg::Field(int id) const
{
    return dynamic_cast<wxTextCtrl *>(FindWindow(id));
}

// Keeps the grab point in client coordinates for the motion handler. The capture keeps motion and
// the release coming here even when the pointer runs ahead of the window.
void CAddressInputDlg::OnLeftDown(wxMouseEvent &event)
{
    m_dragStart = event.GetPosition();
    m_capture.Capture();
}

// The plain colour fills the window first, so it shows wherever the bitmap is transparent, or
// everywhere if the bitmap did not load.
void CAddressInputDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxColour(0x60, 0x37, 0xB6)));
    dc.Clear();
    if (m_body.IsOk())
        dc.DrawBitmap(m_body, 0, 0, true);
}

// Modal to this window: the call returns only once the user has closed the box, so callers can set
// the focus afterwards.
void CAddressInputDlg::Message(const std::string &text)
{
    CMessageBox box(this, text, kProductTitle, wxOK | wxICON_INFORMATION | wxSTAY_ON_TOP);
    box.ShowModal();
}

// Reads book type and group number from the record, so a changed group must be stored there before
// this is called.
void CAddressInputDlg::ShowGroupPath()
{
    const CAddressTbData &r = m_objAddressData;
    Field(IDC_EDIT_GROUP)
        ->ChangeValue(W(AddressInputGroupPath(m_page.Facade().GetAddressGroupNames(r.m_nAgType, r.m_llAgNo))));
}

// Overwrites every box with the record's values, so unsaved typing is lost. ChangeValue is used
// because, unlike SetValue, it sends no text-changed event.
void CAddressInputDlg::ShowAddressData()
{
    const CAddressTbData &r = m_objAddressData;
    const bool company = r.m_nAgType == 3;
    // Disabling the OK button also closes the keyboard way to save, as OnBnClicked_btnOK tests the
    // button's state first.
    m_pBtnGroup->Enable(!company);
    m_pBtnPostal->Enable(!company);
    m_pBtnOk->Enable(!company);
    m_page.Log().WriteF("CAddressInputDlg::ShowAddressData() 주소록트리 Item=%p, llAgNo=%lld, llArNo=%lld",
                        static_cast<void *>(m_hTreeItem), static_cast<long long>(r.m_llAgNo),
                        static_cast<long long>(r.m_llArNo));
    const bool add = r.m_llArNo <= 0;
    m_pBtnOk->LoadBitmap(add ? IDB_ADDRINPUT_BTN_ADD : IDB_ADDRINPUT_BTN_MODIFY);
    // Blocking works on the numbers stored in the record, so its buttons appear only for an
    // existing entry.
    for (CHoverButton *b : m_blockButtons)
        b->Show(!add);
    const std::string title = AddressInputTitle(r);
    SetTitle(W(title));
    m_pTitle->SetLabel(W(title));
    ShowGroupPath();
    m_pBookLabel->SetLabel(W("/" + BookName(r.m_nAgType)));
    const std::pair<int, const std::string *> plain[] = {
        {IDC_EDIT_NAME, &r.m_strArName},     {IDC_EDIT_COMPANY, &r.m_strCompany},
        {IDC_EDIT_TEAM, &r.m_strTeam},       {IDC_EDIT_TITLE, &r.m_strTitle},
        {IDC_EDIT_BUSINESS, &r.m_strBusiness}, {IDC_EDIT_ZIPCODE, &r.m_strZipCode},
        {IDC_EDIT_ADDRESS, &r.m_strAddress}, {IDC_EDIT_EMAIL, &r.m_strEMail},
        {IDC_EDIT_BIRTHDAY, &r.m_strBirthday}, {IDC_EDIT_RELATED, &r.m_strRelatedName},
        {IDC_EDIT_RECOMMENDER, &r.m_strRecommender},
    };
    for (const auto &[id, text] : plain)
        Field(id)->ChangeValue(W(*text));
    const std::pair<int, const std::string *> phones[] = {{IDC_EDIT_MOBILE, &r.m_strMobilePhone},
                                                          {IDC_EDIT_OFFICE, &r.m_strOfficePhone},
                                                          {IDC_EDIT_HOME, &r.m_strHomePhone},
                                                          {IDC_EDIT_FAX, &r.m_strFaxPhone}};
    // Phone numbers are formatted for display only; the record keeps its stored form, which
    // RefreshBlockMarks and the block buttons use.
    for (const auto &[id, text] : phones)
        Field(id)->ChangeValue(W(FormatPhoneNumber(*text)));
    // Multi-line text is shown with LF breaks, and ValidateInput turns them back into CR LF: "a",
    // CR LF, "b" appears as "a", LF, "b" and is handed on in its first form.
    Field(IDC_EDIT_MEMO)->ChangeValue(W(LfLineBreaks(r.m_strMemo)));
    Field(IDC_EDIT_HOWKNOW)->ChangeValue(W(LfLineBreaks(r.m_strHowKnow)));
    Field(IDC_EDIT_FAVORITY)->ChangeValue(W(LfLineBreaks(r.m_strFavority)));
    (r.m_nBirthdayType == 0 ? m_pLunar : m_pSolar)->SetValue(true);
    SetSize(kWidth, kHeight);
    // The marks may belong to the previous numbers, so they stay hidden until RefreshBlockMarks
    // has checked the current ones.
    for (wxStaticBitmap *mark : m_blockMarks)
        mark->Hide();
}

// Does not fill the boxes; ShowAddressData must have run if the record changed. The focus is set
// last, when the window is already shown.
void CAddressInputDlg::ShowAt(const wxPoint &pos)
{
    MoveOnScreen(*this, pos);
    Show();
    Raise();
    Field(IDC_EDIT_NAME)->SetFocus();
}

// Checks the numbers in the record, not the text in the boxes, so a number still being typed has
// no effect on the marks.
void CAddressInputDlg::RefreshBlockMarks()
{
    const std::string *numbers[4] = {&m_objAddressData.m_strMobilePhone, &m_objAddressData.m_strOfficePhone,
                                     &m_objAddressData.m_strHomePhone, &m_objAddressData.m_strFaxPhone};
    // One read of the lists for the four numbers.
    CAddressBlockDataList blocked;
    m_page.GetBlockList(blocked);
    // An empty number is never looked up, so its mark stays hidden. The others are reduced to
    // digits before the comparison with the list.
    for (size_t i = 0; i < 4; ++i)
        m_blockMarks[i]->Show(!numbers[i]->empty() && blocked.IsBlocked(GetDigitsOnly(*numbers[i])));
}

// An index of 4 or more gives false instead of reading past the array.
bool CAddressInputDlg::IsBlockMarkShown(size_t i) const
{
    return i < m_blockMarks.size() && m_blockMarks[i] && m_blockMarks[i]->IsShown();
}

// Collects all boxes into one structure and passes it on with the record. On failure it shows the
// message, puts the focus on the name or mobile box if the check names one, and returns false; the
// OK handler then stops before touching the tree.
bool CAddressInputDlg::ValidateInput()
{
    AddressInputFields f;
    auto text = [this](int id) {
        // Multi-line fields keep each line break as CR LF, however it was
        // typed or pasted.
        const std::string value = U(Field(id)->GetValue());
        return IsMultiLineField(id) ? CrLfLineBreaks(value) : value;
    };
    f.strName = text(IDC_EDIT_NAME);
    f.strMobile = text(IDC_EDIT_MOBILE);
    f.strOffice = text(IDC_EDIT_OFFICE);
    f.strHome = text(IDC_EDIT_HOME);
    f.strFax = text(IDC_EDIT_FAX);
    f.strCompany = text(IDC_EDIT_COMPANY);
    f.strTeam = text(IDC_EDIT_TEAM);
    f.strTitle = text(IDC_EDIT_TITLE);
    f.strBusiness = text(IDC_EDIT_BUSINESS);
    f.strZipCode = text(IDC_EDIT_ZIPCODE);
    f.strAddress = text(IDC_EDIT_ADDRESS);
    f.strEMail = text(IDC_EDIT_EMAIL);
    f.strMemo = text(IDC_EDIT_MEMO);
    f.strBirthday = text(IDC_EDIT_BIRTHDAY);
    f.strRelatedName = text(IDC_EDIT_RELATED);
    f.strHowKnow = text(IDC_EDIT_HOWKNOW);
    f.strRecommender = text(IDC_EDIT_RECOMMENDER);
    f.strFavority = text(IDC_EDIT_FAVORITY);
    // Only the lunar button is read: the two radios form one group, so false stands for solar.
    f.bLunar = m_pLunar->GetValue();
    const AddressInputCheck check = ValidateAddressInput(f, m_objAddressData);
    if (check.bOk)
        return true;
    Message(check.strMessage);
    if (check.focus == AddressInputFocus::Name)
        Field(IDC_EDIT_NAME)->SetFocus();
    else if (check.focus == AddressInputFocus::Mobile)
        Field(IDC_EDIT_MOBILE)->SetFocus();
    return false;
}

// Saves the record and hides the window only on success; after any failure the window stays open
// with the typed text. The test of the button's state is needed because Ctrl+Enter calls this
// directly, without going through the button.
void CAddressInputDlg::OnBnClicked_btnOK()
{
    if (!m_pBtnOk->IsEnabled() || !ValidateInput())
        return;
    CAddressTbData &r = m_objAddressData;
    m_page.Log().WriteF("CAddressInputDlg::OnBnClicked_btnOK() m_objAddressData -> nAgType=%d, llAgNo=%lld, llArNo=%lld",
                        r.m_nAgType, static_cast<long long>(r.m_llAgNo), static_cast<long long>(r.m_llArNo));
    const bool add = r.m_llArNo <= 0;
    // The item is looked up anew at each press rather than taken from SetTreeItem. Kind 1 goes
    // with a group number, kind 2 with an entry number: adding to group 12 of book 2 searches (2,
    // 1, 12), changing entry 57 there searches (2, 2, 57).
    m_hTreeItem = m_tree.PageFindItem(r.m_nAgType, add ? 1 : 2, add ? r.m_llAgNo : r.m_llArNo);
    if (!m_hTreeItem) {
        if (add) {
            if (r.m_nAgType == 2 && m_tree.Hooks().reloadTimer)
                m_tree.Hooks().reloadTimer(-1);
            Message("추가할 그룹이 존재하지 않습니다.\n\n그룹을 변경하거나 '취소' 하십시오.");
        } else {
            Message("수정할 주소록 항목이 존재하지 않습니다.\n\n이 주소록은 '수정' 불가합니다.");
        }
        return;
    }
    // Disabled while the save runs, so a second press cannot start another.
    m_pBtnOk->Disable();
    bool saved = false;
    if (add) {
        saved = m_tree.Editor().Address_Add(m_hTreeItem, &r);
    } else {
        saved = m_tree.Editor().Address_Mod(m_hTreeItem, &r) != 0;
    }
    // Enabled again whatever the result, so the user can retry after a failure and a hidden window
    // is ready for its next use.
    m_pBtnOk->Enable();
    m_tree.Refresh(false);
    if (saved)
        Hide();
}

void CAddressInputDlg::OnBnClicked_btnCancel()
{
    Hide();
}

// Makes the running ShowModal return wxID_CANCEL, so the group handler leaves the record as it
// was. Without a running selection the pointer is null and nothing happens.
void CAddressInputDlg::EndGroupDialog()
{
    if (m_pGroupInputDlg)
        m_pGroupInputDlg->EndModal(wxID_CANCEL);
}

// Runs the group window and, on OK, stores the chosen book and group in the record at once; the
// address book itself changes only when the entry is saved.
void CAddressInputDlg::OnBnClicked_btnGroupChange()
{
    CAddressTbData &r = m_objAddressData;
    if (r.m_nAgType == 3)
        return;
    addressbook_ui::CAddressGroupInputDlg dlg(this, m_page);
    dlg.SetReloadHook(m_tree.Hooks().reloadTimer);
    const bool add = r.m_llArNo <= 0;
    // A new entry may go into either book, but an existing one stays in its own: for an entry of
    // book 2 the personal flag is 0 and the shared flag is 1.
    dlg.m_bShowPersonal = add || r.m_nAgType == 1;
    dlg.m_bShowShared = add || r.m_nAgType == 2;
    dlg.m_bRootSelectable = 1;
    dlg.m_nAgType = r.m_nAgType;
    dlg.m_llAgNo = r.m_llAgNo;
    // Set only while the modal loop runs, for EndGroupDialog. The dialog lives on this function's
    // stack, so the pointer must be cleared before returning.
    m_pGroupInputDlg = &dlg;
    const int result = dlg.ShowModal();
    m_pGroupInputDlg = nullptr;
    if (result != wxID_OK)
        return;
    r.m_nAgType = dlg.m_nAgType;
    r.m_llAgNo = dlg.m_llAgNo;
    ShowGroupPath();
    const std::string title = U(m_pTitle->GetLabel());
    // The shown title tells whether an entry is being added and to which book. These literals must
    // match the titles AddressInputTitle gives for adding; any other title leaves both labels as
    // they are.
    if (title == "개인주소록 추가" && r.m_nAgType == 2) {
        m_pTitle->SetLabel(W("공유주소록 추가"));
        m_pBookLabel->SetLabel(W("/공유주소록"));
    } else if (title == "공유주소록 추가" && r.m_nAgType == 1) {
        m_pTitle->SetLabel(W("개인주소록 추가"));
        m_pBookLabel->SetLabel(W("/개인주소록"));
    }
}

void CAddressInputDlg::OnBnClicked_btnPostalSearch()
{
    if (m_objAddressData.m_nAgType == 3)
        return;
    // The result may arrive after this window has been destroyed; the weak reference is then null
    // and the callback does nothing.
    wxWeakRef<CAddressInputDlg> self(this);
    m_page.PostalSearch(this, [self](const std::string &zip, const std::string &address) {
        if (!self)
            return;
        self->Field(IDC_EDIT_ZIPCODE)->ChangeValue(W(zip));
        self->Field(IDC_EDIT_ADDRESS)->ChangeValue(W(address));
    });
}

// nPhone runs from 1 to 4 in the order mobile, office, home, fax; other values are ignored.
// BlockButtonMessage sees both the typed and the stored number, and any text it returns ends the
// action.
void CAddressInputDlg::OnBnClicked_btnBlock(int nPhone)
{
    static const int ids[4] = {IDC_EDIT_MOBILE, IDC_EDIT_OFFICE, IDC_EDIT_HOME, IDC_EDIT_FAX};
    const std::string *stored[4] = {&m_objAddressData.m_strMobilePhone, &m_objAddressData.m_strOfficePhone,
                                    &m_objAddressData.m_strHomePhone, &m_objAddressData.m_strFaxPhone};
    if (nPhone < 1 || nPhone > 4)
        return;
    const std::string message =
        BlockButtonMessage(nPhone, U(Field(ids[nPhone - 1])->GetValue()), *stored[nPhone - 1]);
    if (!message.empty())
        return Message(message);
    // The stored number is passed on, not the one in the box.
    m_page.PopupAddressBlock(this, *stored[nPhone - 1]);
}

void CAddressInputDlg::OnCharHook(wxKeyEvent &event)
{
    const int key = event.GetKeyCode();
    // Returning without Skip swallows Escape, which would otherwise reach wxDialog and act as
    // cancel.
    if (key == WXK_ESCAPE)
        return;
    if (key != WXK_RETURN && key != WXK_NUMPAD_ENTER) {
        event.Skip();
        return;
    }
    if (event.ControlDown() && !event.ShiftDown() && !event.AltDown()) {
        // Put off until the key event is finished, as saving can open a message box or hide the
        // window. This test comes before the multi-line one, so Ctrl+Enter saves from the memo
        // boxes too.
        CallAfter([this] { OnBnClicked_btnOK(); });
        return;
    }
    wxWindow *focus = FindFocus();
    const int id = focus ? focus->GetId() : 0;
    if (id == IDC_EDIT_MEMO || id == IDC_EDIT_HOWKNOW || id == IDC_EDIT_FAVORITY) {
        event.Skip(); // a new line
        return;
    }
    // On to the box after the focused one, as Tab goes.
    if (focus && wxGetTopLevelParent(focus) == this)
        focus->Navigate(wxNavigationKeyEvent::IsForward);
}
