/*
 * Paints and runs a borderless caller popup that stays on top without taking the focus. Texts,
 * pictures and buttons are drawn on the frame itself; the memo box is a child window made on
 * demand. SetCidStyle loads fonts and pictures for a size and title, ShowCidInfo decides from the
 * popup data which buttons appear, and both pass through LayoutCidWindow, whose result OnPaint
 * draws. Mouse events are tested against the button rectangles and end in OnBnClicked, which acts
 * itself or hands a copy of the call's facts to the command object. Closing is only requested from
 * the manager, by message, and Release delays destruction while a command is still running.
 */
#include "CCidDlg.h"

#include "CCallExtendDlg.h"
#include "CCallForceEndDlg.h"

#include "CMessageBox.h"
#include "CPostedMessageEvent.h"
#include "CQDBManager.h"
#include "Q_Edit.h"
#include "cid_decision.h"
#include "cid_layout.h"
#include "cid_skin.h"
#include "cid_time.h"
#include "app_titles.h"
#include "daily_log.h"
#include "skin_bitmap.h"
#include "WindowStacking.h"
#include "ScreenPlacement.h"

#include <wx/dcbuffer.h>

#include <wx/dcclient.h>

#include <cstdarg>

namespace {

constexpr const char kFace[] = "돋움";

wxColour Colour(CidRgb rgb)
{
    return wxColour(rgb.r, rgb.g, rgb.b);
}

wxString U8(const std::string &text)
{
    return wxString::FromUTF8(text);
}

struct ButtonInfo {
    int id;
    const char *label; // for the log of a click
    CidPicture picture;
};

// The pictures here are the starting ones: LoadButtonPicture turns RecordStart into RecordStop
// while the record status is 1. An id without a row gets no picture and no log line.
constexpr ButtonInfo kButtons[] = {
    {IDC_CID_CLOSE, "X", CidPicture::Close},
    {IDC_CID_ADDRESS, "주소록 보기/추가", CidPicture::Address},
    {IDC_CID_CALL, "전화하기", CidPicture::Call},
    {IDC_CID_MESSAGE, "문자보내기", CidPicture::Message},
    {IDC_CID_NORMAL_STATE, "정상통화로 변경하기", CidPicture::NormalState},
    {IDC_CID_ALL_MEMO, "전체메모", CidPicture::AllMemo},
    {IDC_CID_MEMO_WRITE, "메모하기", CidPicture::Memo},
    {IDC_CID_ALL_SMS, "전체문자", CidPicture::AllSms},
    {IDC_CID_PREV, "<", CidPicture::Prev},
    {IDC_CID_NEXT, ">", CidPicture::Next},
    {IDC_CID_DETAILS, "자세히보기", CidPicture::Details},
    {IDC_CID_MMS, "MMS", CidPicture::Mms},
    {IDC_CID_RECORD_HISTORY, "레코딩 이력", CidPicture::RecordHistory},
    {IDC_CID_MEMO_CHECK, "메모확인", CidPicture::MemoCheck},
    {IDC_CID_RECORD, "레코딩 시작/종료", CidPicture::RecordStart},
    {IDC_CID_EXTEND, "통화 연장", CidPicture::Extend},
    {IDC_CID_FORCE_END, "강제 종료", CidPicture::ForceEnd},
};

const ButtonInfo *InfoOf(int id)
{
    for (const ButtonInfo &info : kButtons)
        if (info.id == id)
            return &info;
    return nullptr;
}

} // namespace

CCidDlg::CCidDlg(CidPopupData &data, wxEvtHandler *notify, CQDBManager &db, CDailyLog &log)
    : wxFrame(nullptr, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(340, 290), wxBORDER_NONE | wxSTAY_ON_TOP),
      m_data(data), m_pNotify(notify), m_db(db), m_log(log), m_callEnd(*this, log),
      m_timerAutoClose(this, TIMER_CID_AUTO_CLOSE),
      m_timerCountdown(this, TIMER_CALL_END_COUNTDOWN), m_timerMarqueeStart(this, TIMER_MARQUEE_START),
      m_timerMarqueeStep(this, TIMER_MARQUEE_STEP)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Never activated, not even by a click: the user keeps typing where
    // he was while calls come in.
    SetNeverActivated(*this);
    CreateControls();
    Bind(wxEVT_PAINT, &CCidDlg::OnPaint, this);
    Bind(wxEVT_BUTTON, &CCidDlg::OnButton, this);
    // One handler serves all four timers and tells them apart by their ids.
    Bind(wxEVT_TIMER, &CCidDlg::OnTimer, this);
    Bind(wxEVT_LEFT_DOWN, &CCidDlg::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &CCidDlg::OnLeftDown, this); // a quick second click on a button is a click too
    Bind(wxEVT_LEAVE_WINDOW, &CCidDlg::OnLeave, this);
    // The popup places its memo box itself: a frame's own sizing would
    // stretch a sole child over the whole window.
    Bind(wxEVT_SIZE, [](wxSizeEvent &) {});
    Bind(wxEVT_LEFT_UP, &CCidDlg::OnLeftUp, this);
    Bind(wxEVT_MOTION, &CCidDlg::OnMotion, this);
    Bind(wxEVT_CLOSE_WINDOW, &CCidDlg::OnClose, this);
}

CCidDlg::~CCidDlg()
{
    m_timerAutoClose.Stop();
    m_timerCountdown.Stop();
    m_timerMarqueeStart.Stop();
    m_timerMarqueeStep.Stop();
}

// Passing null drops the command object. Closing, memo paging and the two call-end windows still
// work then; the other buttons return without doing anything.
void CCidDlg::SetPopupActions(ICidPopupActions *actions)
{
    m_pCommands = actions ? std::make_unique<CCidPopupCommands>(*actions, m_db) : nullptr;
}

// Timers, mouse capture and the visible window end at once, but destruction waits while m_nBusy is
// above zero. A command may be inside a nested modal loop, and wx can delete a destroyed frame
// from such a loop's idle time, before the command has returned into this object.
void CCidDlg::Release()
{
    m_bReleased = true;
    m_timerAutoClose.Stop();
    m_timerCountdown.Stop();
    m_timerMarqueeStart.Stop();
    m_timerMarqueeStep.Stop();
    m_capture.Release();
    Hide();
    if (m_nBusy == 0)
        Destroy();
}

// Scopes can nest, so only the last one to leave destroys a released popup. For example, a Release
// during an open question finds m_nBusy at 1 and just hides; when the question returns, the count
// drops to 0 and Destroy is called here.
CCidDlg::BusyScope::~BusyScope()
{
    if (--m_dlg.m_nBusy == 0 && m_dlg.m_bReleased)
        m_dlg.Destroy();
}

void CCidDlg::WriteLog(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    m_log.VWriteF(format, args);
    va_end(args);
}

void CCidDlg::CreateControls()
{
    // Buttons and the memo box are made when first shown: a popup shows only
    // some of them, and each costs the toolkit windows of its own (the memo
    // box most: a text view in a scrolled window).
}

// The box takes its font and the current memo text when it is made. That is why ShowCidInfo and
// PageMemo can skip updating it while it does not exist: the text they leave in the data is picked
// up here.
Q_Edit &CCidDlg::EnsureMemo()
{
    if (m_pMemo == nullptr) {
        m_pMemo = new Q_Edit(this, IDC_CID_MEMO, {}, wxDefaultPosition, wxDefaultSize,
                             wxTE_MULTILINE | wxTE_READONLY | wxBORDER_NONE);
        StyleMemo();
        m_pMemo->SetText(m_data.strLastCallMemo);
    }
    return *m_pMemo;
}

void CCidDlg::StyleMemo()
{
    const CidFont memoFont = CidFontOf(CidText::Memo, m_data.nSizeIndex);
    // Weights from 600 up are shown bold, as in FontOf.
    m_pMemo->SetTextFont(kFace, memoFont.height, memoFont.weight >= 600);
    m_pMemo->SetTextColour(wxColour(0x62, 0x62, 0x62));
    m_pMemo->SetBackColour(*wxWHITE);
}

CCidDlg::PopupButton *CCidDlg::Button(int id)
{
    const auto it = m_mapButtons.find(id);
    return it == m_mapButtons.end() ? nullptr : &it->second;
}

const CCidDlg::PopupButton *CCidDlg::Button(int id) const
{
    const auto it = m_mapButtons.find(id);
    return it == m_mapButtons.end() ? nullptr : &it->second;
}

bool CCidDlg::IsButtonShown(int id) const
{
    const PopupButton *button = Button(id);
    return button != nullptr && button->shown;
}

bool CCidDlg::IsButtonEnabled(int id) const
{
    const PopupButton *button = Button(id);
    return button != nullptr && button->enabled;
}

bool CCidDlg::IsButtonArmed(int id) const
{
    const PopupButton *button = Button(id);
    return button != nullptr && button->state.armed;
}

std::string CCidDlg::ButtonPicture(int id) const
{
    const PopupButton *button = Button(id);
    return button != nullptr ? button->picture : std::string();
}

wxRect CCidDlg::ButtonScreenRect(int id) const
{
    const PopupButton *button = Button(id);
    if (button == nullptr || !button->shown)
        return {};
    return wxRect(ClientToScreen(button->rect.GetPosition()), button->rect.GetSize());
}

// wx takes ownership of the queued event. The click reaches OnBnClicked through OnButton on a
// later turn of the event loop, and it does not pass the hit test and enabled check of the mouse
// path.
void CCidDlg::PostButtonClick(int id)
{
    auto *event = new wxCommandEvent(wxEVT_BUTTON, id);
    event->SetEventObject(this);
    wxQueueEvent(this, event);
}

// The picture is chosen only when the entry is first added. Later changes of size or title reach
// existing buttons through SetCidStyle.
CCidDlg::PopupButton &CCidDlg::EnsureButton(int id)
{
    const auto [it, added] = m_mapButtons.try_emplace(id);
    if (added)
        LoadButtonPicture(id, it->second);
    return it->second;
}

void CCidDlg::LoadButtonPicture(int id, PopupButton &button)
{
    const ButtonInfo *info = InfoOf(id);
    if (info == nullptr)
        return;
    CidPicture picture = info->picture;
    if (picture == CidPicture::RecordStart && m_data.nRecordStatus == 1)
        picture = CidPicture::RecordStop;
    SetButtonPicture(button,
                     CidSkinFile(CidPictureId(picture, m_data.nSizeIndex, m_data.nTitleIndex, m_data.IsOutgoing())));
    // DisableCallExtend can only disable a button that exists. One made after the cancellation has
    // to start disabled, so the flag is looked at here as well.
    if (id == IDC_CID_EXTEND && m_bCallExtendCancelled)
        EnableButton(button, false);
}

void CCidDlg::SetButtonPicture(PopupButton &button, const std::string &picture)
{
    // Only the strip's size now; its pictures are decoded at the first paint.
    if (button.picture == picture)
        return;
    // The old rectangle is repainted before the size changes and the new one after it, so a
    // smaller picture leaves no remains of a larger one.
    RefreshRect(button.rect);
    button.picture = picture;
    // An invalid strip makes DrawButtons decode the new file at the next paint. With an unchanged
    // name the early return above keeps the decoded strip.
    button.strip = wxBitmap();
    const wxSize strip = SkinBitmapSize(picture);
    const int cellWidth = HoverCellWidth(strip.x);
    if (cellWidth > 0 && strip.y > 0) {
        button.rect.SetSize({cellWidth, strip.y});
    } else {
        // An empty rectangle is skipped by DrawButtons and contains no point, so a button without
        // a usable picture can be neither seen nor clicked.
        button.rect.SetSize({0, 0});
        LoadSkinBitmap(picture); // says on stderr which file is missing or unreadable
    }
    RefreshRect(button.rect);
}

// Disabling first feeds the change into the hover state; enabling leaves that state as it is.
void CCidDlg::EnableButton(PopupButton &button, bool enable)
{
    if (!enable)
        ApplyHoverInput(button.state, HoverInput::Disabled);
    button.enabled = enable;
    RefreshRect(button.rect);
}

// Returns 0 for no button, so 0 can't serve as a button id. Disabled buttons are found too, and
// OnLeftDown checks for them itself.
int CCidDlg::ButtonAt(const wxPoint &at) const
{
    for (const auto &[id, button] : m_mapButtons)
        if (button.shown && button.rect.Contains(at))
            return id;
    return 0;
}

// Returns true when the input completes a click; the caller then has to run the action. Only a
// change of hover or pressed causes a repaint, and an id without a button gives false.
bool CCidDlg::ApplyToButton(int id, HoverInput input)
{
    PopupButton *button = Button(id);
    if (button == nullptr)
        return false;
    const HoverButtonState before = button->state;
    const bool click = ApplyHoverInput(button->state, input);
    if (before.hover != button->state.hover || before.pressed != button->state.pressed)
        RefreshRect(button->rect);
    return click;
}

// Keeps at most one button hovered: the old one gets Leave before the new one gets Enter. The
// early return keeps repeated motion over the same button from sending Enter again.
void CCidDlg::SetHoverButton(int id)
{
    if (id == m_nHoverButton)
        return;
    if (m_nHoverButton != 0)
        ApplyToButton(m_nHoverButton, HoverInput::Leave);
    m_nHoverButton = id;
    if (id != 0)
        ApplyToButton(id, HoverInput::Enter);
    SetCursor(id != 0 ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
}

void CCidDlg::DrawButtons(wxDC &dc)
{
    for (auto &[id, button] : m_mapButtons) {
        if (!button.shown || button.rect.IsEmpty())
            continue;
        // Decoding waits until the button is really drawn, so buttons that stay hidden cost no
        // bitmap.
        if (!button.strip.IsOk() && !button.picture.empty()) {
            button.strip = LoadSkinBitmap(button.picture);
            // A file that cannot be decoded is not tried at every paint.
            if (!button.strip.IsOk())
                button.rect.SetSize({0, 0});
        }
        if (!button.strip.IsOk())
            continue;
        // The strip drawn so that the current cell lies on the button, the
        // rest clipped away.
        const int cell = static_cast<int>(ChooseHoverCell(button.state, button.enabled));
        wxDCClipper clip(dc, button.rect);
        // For example, with cells 40 wide, cell 2 and a button at x 100, the strip starts at 100 -
        // 2 * 40 = 20, so its third cell covers 100 to 139 and the clipper hides the others.
        dc.DrawBitmap(button.strip, button.rect.x - cell * button.rect.width, button.rect.y, true);
    }
}

// Gives an empty text until the box has been made, even if the popup data already hold a memo.
std::string CCidDlg::MemoText() const
{
    return m_pMemo != nullptr ? m_pMemo->GetTextWithoutCR() : std::string();
}

// Stores the new indexes first, because the fonts, button pictures and layout below are all
// derived from them.
void CCidDlg::SetCidStyle(int nSizeIndex, int nTitleIndex, int nIconVariant)
{
    m_data.nSizeIndex = nSizeIndex;
    m_data.nTitleIndex = nTitleIndex;
    m_nIconVariant = nIconVariant;
    m_bStyled = true;
    const int s = nSizeIndex, t = nTitleIndex;
    // Must be emptied before the loop, since FontOf returns a cached entry when there is one and
    // would hand back the fonts of the previous size.
    m_fonts.clear();
    for (CidText kind : {CidText::Time, CidText::Marquee, CidText::Company, CidText::OwnLine, CidText::MemoCount,
                         CidText::MemoTime, CidText::CallEnd})
        m_fonts[static_cast<int>(kind)] = FontOf(static_cast<int>(kind));
    m_bmpBackground = LoadSkinBitmap(CidSkinFile(CidPictureId(CidPicture::Background, s, t)));
    m_bmpIcon = LoadSkinBitmap(
        CidSkinFile(CidPictureId(nIconVariant ? CidPicture::TitleIconLogo : CidPicture::TitleIcon, s, t)));
    // Only buttons already made are reloaded; the others read the current indexes when
    // EnsureButton creates them.
    for (auto &[id, button] : m_mapButtons)
        LoadButtonPicture(id, button);

    if (m_pMemo != nullptr)
        StyleMemo();

    if (m_data.bCallEndEnable) {
        // A connected outgoing call shows the area from its second styling on.
        if (m_data.IsOutgoing() && m_data.nCallResult == 200 && !m_bCallEndFirstSkip) {
            m_bCallEndFirstSkip = true;
            m_bCallEndAreaShown = false;
        } else {
            m_bCallEndAreaShown = true;
        }
        // The count and its one-second timer start even when the area stays hidden for this
        // styling, so a later display of the area isn't needed to set the countdown going.
        m_nElapsedSec = 0;
        m_timerCountdown.Start(1000);
        m_strCallEndText = "통화 자동 종료 기능을 사용 중입니다.";
    } else {
        m_bCallEndAreaShown = false;
    }
    const CidSize size = {CidPictureCell(CidPicture::Background, s).width,
                          CidPictureCell(CidPicture::Background, s).height};
    if (GetSize() != wxSize(size.width, size.height))
        SetSize(size.width, size.height);
    LayoutCidWindow();
    Refresh();
}

// The m_bStyled test lets the first call through even when the requested size equals the one
// already in the data; without it the popup would have no pictures or fonts loaded.
void CCidDlg::SetCidSize(int nSizeIndex)
{
    if (nSizeIndex != m_data.nSizeIndex || !m_bStyled)
        SetCidStyle(nSizeIndex, m_data.nTitleIndex, m_nIconVariant);
}

// The popup's size is fixed by its size index; the window may not have
// taken a new size yet when its controls are laid out for it.
wxSize CCidDlg::DesignedSize() const
{
    const int s = m_data.nSizeIndex;
    return {CidPictureCell(CidPicture::Background, s).width, CidPictureCell(CidPicture::Background, s).height};
}

// LayoutCidWindow, StartMarquee and OnPaint all compute their boxes from this input, so placed
// controls and painted content agree as long as the same state is set.
CidLayoutInput CCidDlg::LayoutInput() const
{
    const wxSize client = DesignedSize();
    CidLayoutInput in;
    in.nSizeIndex = m_data.nSizeIndex;
    in.nCidKind = m_data.nCidKind;
    in.nTitleIndex = m_data.nTitleIndex;
    in.outgoing = m_data.IsOutgoing();
    in.width = client.x;
    in.height = client.y;
    in.buttons = m_buttons;
    in.callEndArea = m_bCallEndAreaShown;
    in.recordButtonVisible = m_buttons.record;
    return in;
}

void CCidDlg::LayoutCidWindow()
{
    const wxSize client = DesignedSize();
    if (client.x <= 0 || client.y <= 0)
        return;
    const std::map<int, CidBox> boxes = LayoutCid(LayoutInput());
    // The call-end buttons need both the visible area and a popup that is about a call, while
    // OnPaint draws the area's background from the flag alone.
    const bool endArea = m_bCallEndAreaShown && m_data.IsCall();
    // Before ShowCidInfo has decided the buttons, a memo box is placed only if it already exists,
    // so styling an unused popup does not create one.
    if (const auto it = boxes.find(IDC_CID_MEMO); it != boxes.end() && (m_bButtonsDecided || m_pMemo != nullptr)) {
        Q_Edit &memo = EnsureMemo();
        memo.SetSize(it->second.x, it->second.y, it->second.width, it->second.height);
        memo.Show();
    } else if (m_pMemo != nullptr) {
        m_pMemo->Hide();
    }
    // A flag alone does not show a button: LayoutCid must also return a box for its id. When
    // either is missing, a button shown earlier is hidden below.
    const std::map<int, bool> shown = {
        {IDC_CID_CLOSE, true},
        {IDC_CID_ADDRESS, m_buttons.address},
        {IDC_CID_CALL, m_buttons.call},
        {IDC_CID_MESSAGE, m_buttons.message},
        {IDC_CID_NORMAL_STATE, m_buttons.normalState},
        {IDC_CID_ALL_MEMO, m_buttons.allMemo},
        {IDC_CID_MEMO_WRITE, m_buttons.memo},
        {IDC_CID_ALL_SMS, m_buttons.allSms},
        {IDC_CID_PREV, m_buttons.prev},
        {IDC_CID_NEXT, m_buttons.next},
        {IDC_CID_DETAILS, m_buttons.details},
        {IDC_CID_MMS, m_buttons.mms},
        {IDC_CID_RECORD_HISTORY, m_buttons.recordHistory},
        {IDC_CID_MEMO_CHECK, m_buttons.memoCheck},
        {IDC_CID_RECORD, m_buttons.record},
        {IDC_CID_EXTEND, endArea},
        {IDC_CID_FORCE_END, endArea},
    };
    for (const auto &[id, show] : shown) {
        const auto box = boxes.find(id);
        // Until the popup's content has decided its buttons, the defaults
        // would make windows the popup then only hides: a kept popup would
        // hold them for nothing.
        if (show && box != boxes.end() && (m_bButtonsDecided || Button(id) != nullptr)) {
            PopupButton &button = EnsureButton(id);
            const wxPoint at(box->second.x, box->second.y);
            // A button that is already shown in its place is left alone, so repeated layouts cause
            // no needless repaints.
            if (!button.shown || button.rect.GetPosition() != at) {
                RefreshRect(button.rect);
                // Only the position comes from the layout box; the size was set from the picture
                // strip in SetButtonPicture.
                button.rect.SetPosition(at);
                button.shown = true;
                RefreshRect(button.rect);
            }
        } else if (PopupButton *button = Button(id); button != nullptr && button->shown) {
            button->shown = false;
            // A hidden button must not keep a hover or a held press. With m_nPressedButton cleared
            // as well, a mouse release that comes later finds no button and starts no action.
            button->state.hover = button->state.pressed = button->state.armed = false;
            if (m_nHoverButton == id)
                m_nHoverButton = 0;
            if (m_nPressedButton == id)
                m_nPressedButton = 0;
            RefreshRect(button->rect);
        }
    }
}

void CCidDlg::ShowCidInfo()
{
    // Result 291 closes the extension and forced-end windows as cancelled before the new content
    // is shown.
    if (m_data.nCallResult == 291)
        m_callEnd.CloseAll();
    // Freezing joins the title, button and layout changes into one repaint. Every path from here
    // has to reach Thaw, so an early return in between would leave the window frozen.
    Freeze();
    SetTitle(U8(CidWindowTitle(m_data)));
    // States from 12 up have no badge; the empty bitmap also removes the one left by earlier
    // content.
    m_bmpBadge = m_data.nDisplayState < 12
                     ? LoadSkinBitmap(CidSkinFile(CidBadgeId(m_data.nSizeIndex, m_data.nDisplayState)))
                     : wxBitmap();

    // Counted only for calls; for other kinds DecideCidButtons gets 0.
    int nPeerMemoCount = 0;
    if (m_data.IsCall())
        m_db.CallMemo_GetCount_ByPeerPhone(0, m_data.PeerPhone(), nPeerMemoCount);
    bool bRecordCallId = false;
    // Looked up only for result 200 with record flag 1. An id that is found replaces the one in
    // the data, and the record command and both call-end windows use it from then on. An empty
    // answer leaves the old id and reports false to DecideCidButtons.
    if (m_data.nCallResult == 200 && m_data.nRecordFlag == 1) {
        std::string callId;
        m_db.CallLog_Get_CallIdForRecord(m_data.llLogNo, callId);
        if (!callId.empty()) {
            m_data.strCallId = callId;
            bRecordCallId = true;
        }
    }
    m_buttons = DecideCidButtons(m_data, nPeerMemoCount, bRecordCallId);
    // Has to be set before SetRecordButton and LayoutCidWindow below, as the layout creates
    // missing buttons and the memo box only once this is true.
    m_bButtonsDecided = true;
    if (m_pMemo != nullptr)
        m_pMemo->SetText(m_data.strLastCallMemo);
    WriteLog("CCidDlg::ShowCidInfo() nCidKind=%d, nCallResult=%d, llLogNo=%lld, nDisplayState=%d, nTitleIndex=%d, "
             "nAutoCloseMs=%d",
             m_data.nCidKind, m_data.nCallResult, static_cast<long long>(m_data.llLogNo), m_data.nDisplayState,
             m_data.nTitleIndex, m_data.nAutoCloseMs);
    if (m_data.nAutoCloseMs > 0) {
        // Restarting gives new content its full display time, whatever was left of the previous
        // one.
        m_timerAutoClose.Stop();
        m_timerAutoClose.StartOnce(m_data.nAutoCloseMs);
    }
    if (m_buttons.record) {
        SetRecordButton(m_data.nRecordStatus == 1 ? 1 : 0);
        StartRecordingGif();
    }
    LayoutCidWindow();
    StartMarquee();
    Thaw();
    Refresh();
}

// Kinds that SetCidStyle has not cached are built at each call from the current size.
wxFont CCidDlg::FontOf(int kind) const
{
    if (const auto it = m_fonts.find(kind); it != m_fonts.end())
        return it->second;
    const CidFont font = CidFontOf(static_cast<CidText>(kind), m_data.nSizeIndex);
    return SkinFont(kFace, font.height, font.weight >= 600);
}

// Stops both timers first, so sliding for an earlier text can't go on with the new one. The text
// is measured in the font OnPaint uses; if it has to slide, a one-shot timer holds it still for
// the start delay, and OnTimer then starts the stepping.
void CCidDlg::StartMarquee()
{
    m_timerMarqueeStart.Stop();
    m_timerMarqueeStep.Stop();
    const std::map<int, CidBox> boxes = LayoutCid(LayoutInput());
    const auto box = boxes.find(IDC_CID_MARQUEE);
    if (box == boxes.end())
        return;
    wxClientDC dc(this);
    dc.SetFont(FontOf(static_cast<int>(CidText::Marquee)));
    m_marquee.SetText(dc.GetTextExtent(U8(m_data.PeerText())).x, box->second.width);
    if (m_marquee.Slides())
        m_timerMarqueeStart.StartOnce(CidMarquee::kStartDelayMs);
}

// The position is corrected for the screen with the final size, before the window is shown.
void CCidDlg::ShowAt(CidPoint at, CidSize size)
{
    const wxPoint kept = OnScreenPosition({at.x, at.y}, {size.width, size.height});
    SetSize(kept.x, kept.y, size.width, size.height);
    BringToTop();
}

void CCidDlg::BringToTop()
{
    if (!IsShown())
        ShowWithoutActivating();
    RaiseWithoutActivating(*this);
}

// Hides the frame's own GetPosition and returns the popup's point type. Code in this class that
// needs a wxPoint must name wxFrame::GetPosition, as OnLeftDown does.
CidPoint CCidDlg::GetPosition() const
{
    const wxPoint pos = wxFrame::GetPosition();
    return {pos.x, pos.y};
}

// State 2 hides the button, 1 offers to stop and other values offer to start. The flag in
// m_buttons has to change before LayoutCidWindow, which reads it to show or hide the button.
void CCidDlg::SetRecordButton(int nState)
{
    if (nState == 2) {
        m_buttons.record = false;
    } else {
        PopupButton &button = EnsureButton(IDC_CID_RECORD);
        const CidPicture picture = nState == 1 ? CidPicture::RecordStop : CidPicture::RecordStart;
        SetButtonPicture(button, CidSkinFile(CidPictureId(picture, m_data.nSizeIndex, m_data.nTitleIndex)));
        m_buttons.record = true;
    }
    LayoutCidWindow();
    Refresh();
}

void CCidDlg::StartRecordingGif()
{
    // While the service records the call, the button offers to stop it.
    if (m_buttons.record && m_data.nRecordStatus == 1)
        SetRecordButton(1);
    // The marker is a still picture that OnPaint draws while m_bMarkerShown is set. It is loaded
    // here for the current size.
    m_bmpMarker = LoadSkinBitmap(
        CidSkinFile(CidPictureId(CidPicture::RecordingMarker, m_data.nSizeIndex, 0, m_data.IsOutgoing())));
    m_bMarkerShown = true;
    Refresh();
}

void CCidDlg::StopRecordingGif()
{
    m_bMarkerShown = false;
    // Without record flag 1 only the marker disappears; the status and the button stay as they
    // are.
    if (m_data.nRecordFlag == 1) {
        m_data.nRecordStatus = 0;
        SetRecordButton(0);
    }
    Refresh();
}

void CCidDlg::ShowCallEndNotice(int nExecTime, int nNotiTime)
{
    m_data.nCallTermExecTime = nExecTime;
    m_data.nCallTermNotiTime = nNotiTime;
    // Moves the local count to the announced moment. With an end time of 600 and a notice time of
    // 540, the count becomes 540 whatever it was, the next tick makes it 541, and the remaining
    // time is worked out from there.
    m_nElapsedSec = nNotiTime;
    m_bCallEndWarning = true;
    m_strCallEndText = "곧 통화가 종료됩니다.";
    Refresh();
}

void CCidDlg::SetCallEndTime(int nExecTime, int nNotiTime)
{
    m_data.nCallTermExecTime = nExecTime;
    m_data.nCallTermNotiTime = nNotiTime;
    // The warning is withdrawn only when the new notice time has not been passed. At 540 seconds a
    // new notice time of 1140 clears it, while one of 500 leaves the warning and its text in
    // place.
    if (m_nElapsedSec <= nNotiTime) {
        m_bCallEndWarning = false;
        m_strCallEndText = "통화 자동 종료 기능을 사용 중입니다.";
    }
    Refresh();
}

void CCidDlg::DisableCallExtend()
{
    // The flag also stops the blinking and removes the remaining time in OnPaint, and it is passed
    // to the check that may open the extension window. The timer itself keeps counting the elapsed
    // seconds.
    m_bCallExtendCancelled = true;
    m_strCallEndText = "통화 자동 종료 기능이 취소되었습니다.";
    if (PopupButton *button = Button(IDC_CID_EXTEND))
        EnableButton(*button, false);
    LayoutCidWindow();
    Refresh();
}

// The button stays away until ShowCidInfo decides the buttons again.
void CCidDlg::HideNormalStateButton()
{
    m_buttons.normalState = false;
    LayoutCidWindow();
}

void CCidDlg::OnPaint(wxPaintEvent &)
{
    // Created before the released check because wx requires a paint DC in every paint handler,
    // even one that draws nothing.
    wxAutoBufferedPaintDC dc(this);
    // Released: the data the popup showed is gone with its manager's entry.
    if (m_bReleased)
        return;
    const wxSize client = GetClientSize();
    const int s = m_data.nSizeIndex;
    const CidTheme theme = CidThemeOf(m_data.nTitleIndex);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    if (m_bmpBackground.IsOk())
        dc.DrawBitmap(m_bmpBackground, 0, 0, true);
    dc.SetPen(wxPen(wxColour(0xBD, 0xBE, 0xBE)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(0, 0, client.x, client.y);

    const std::map<int, CidBox> boxes = LayoutCid(LayoutInput());
    const auto box = [&](int id) -> const CidBox * {
        const auto it = boxes.find(id);
        return it == boxes.end() ? nullptr : &it->second;
    };

    if (m_bCallEndAreaShown) {
        // Each row holds left, top, right margin and bottom for one size index, which is clamped
        // to 0 to 2. For size 1 in a window 400 wide, the rectangle starts at 10, 70 and measures
        // 400 - 10 - 10 = 380 by 124 - 70 = 54, with corner radius 10.
        static constexpr int kArea[3][4] = {{8, 52, 8, 96}, {10, 70, 10, 124}, {12, 85, 12, 154}};
        static constexpr int kRadius[3] = {8, 10, 12};
        const int *a = kArea[s < 0 ? 0 : (s > 2 ? 2 : s)];
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(m_data.IsOutgoing() ? wxColour(0x1D, 0x88, 0x92) : wxColour(0x3C, 0x3B, 0xBF)));
        dc.DrawRoundedRectangle(a[0], a[1], client.x - a[2] - a[0], a[3] - a[1], kRadius[s < 0 ? 0 : (s > 2 ? 2 : s)]);
    }
    if (const CidBox *b = box(IDC_CID_TITLE_ICON); b && m_bmpIcon.IsOk())
        dc.DrawBitmap(m_bmpIcon, b->x, b->y, true);
    if (const CidBox *b = box(IDC_CID_BADGE); b && m_bmpBadge.IsOk())
        dc.DrawBitmap(m_bmpBadge, b->x, b->y, true);
    if (const CidBox *b = box(IDC_CID_MARKER); b && m_bMarkerShown && m_bmpMarker.IsOk())
        dc.DrawBitmap(m_bmpMarker, b->x, b->y, true);

    // Plain text in its box, clipped; never interpreted as markup.
    const auto text = [&](int id, const std::string &value, CidText kind, const wxColour &colour, bool centred) {
        const CidBox *b = box(id);
        if (!b || value.empty())
            return;
        dc.SetFont(FontOf(static_cast<int>(kind)));
        dc.SetTextForeground(colour);
        // The clip reaches 4 pixels below the box, so text slightly taller than its box is not cut
        // at once.
        wxDCClipper clip(dc, wxRect(b->x, b->y, b->width, b->height + 4));
        const wxString shown = U8(value);
        int x = b->x;
        if (centred) {
            const wxSize extent = dc.GetTextExtent(shown);
            // A text of 60 in a box of 100 moves right by 20. One of 140 would give a negative
            // offset, so it starts at the left edge and loses only its end.
            x += std::max(0, (b->width - extent.x) / 2);
        }
        dc.DrawText(shown, x, b->y);
    };
    text(IDC_CID_TIME, CidTimeBoxText(m_data.strTimeText), CidText::Time, *wxWHITE, false);
    if (const CidBox *b = box(IDC_CID_MARQUEE)) {
        dc.SetFont(FontOf(static_cast<int>(CidText::Marquee)));
        dc.SetTextForeground(*wxWHITE);
        wxDCClipper clip(dc, wxRect(b->x, b->y, b->width, b->height + 4));
        const wxString shown = U8(m_data.PeerText());
        dc.DrawText(shown, b->x + m_marquee.FirstX(), b->y);
        // A sliding text is drawn twice at the two positions the marquee gives; one that fits
        // needs only the first copy.
        if (m_marquee.Slides())
            dc.DrawText(shown, b->x + m_marquee.SecondX(), b->y);
    }
    text(IDC_CID_COMPANY, m_data.strCompanyInfo, CidText::Company, *wxWHITE, true);
    text(IDC_CID_OWN_LINE, m_data.OwnLineText(), CidText::OwnLine, Colour(theme.light), false);
    if (m_buttons.memoCount)
        text(IDC_CID_MEMO_COUNT, m_data.strCallMemoCountMent, CidText::MemoCount, wxColour(0x8A, 0x8A, 0x8A), false);
    text(IDC_CID_MEMO_TIME, m_data.strLastCallMemoTime, CidText::MemoTime, wxColour(0x62, 0x62, 0x62), false);
    if (m_bCallEndAreaShown) {
        const wxColour amber(0xFF, 0xD2, 0x40);
        // During a warning the notice is left out on even seconds, so it is missing at 540 and
        // drawn at 541. After a cancellation it stays steady.
        const bool blinkOff = m_bCallEndWarning && !m_bCallExtendCancelled && (m_nElapsedSec % 2 == 0);
        if (!blinkOff)
            text(IDC_CID_END_TEXT, m_strCallEndText, CidText::CallEnd, m_bCallEndWarning ? amber : *wxWHITE, false);
        text(IDC_CID_END_ELAPSED, CidElapsedText(m_nElapsedSec, m_bCallExtendCancelled), CidText::CallEnd, *wxWHITE,
             false);
        if (!m_bCallExtendCancelled) {
            text(IDC_CID_END_REMAIN, CidRemainText(m_data.nCallTermExecTime, m_nElapsedSec), CidText::CallEnd, amber,
                 false);
            text(IDC_CID_END_SUFFIX, "후 종료", CidText::CallEnd, *wxWHITE, false);
        }
    }
    // Over everything else, as windows of their own would be.
    DrawButtons(dc);
}

void CCidDlg::OnButton(wxCommandEvent &event)
{
    OnBnClicked(event.GetId());
}

// The commands get a copy because the popup can be released while one of their windows is open,
// and the popup's data go with its entry.
CidPopupFacts CCidDlg::Facts() const
{
    CidPopupFacts facts;
    facts.nCidKind = m_data.nCidKind;
    facts.strCallerPhone = m_data.strCallerPhone;
    facts.strCalleePhone = m_data.strCalleePhone;
    facts.llLogNo = m_data.llLogNo;
    facts.strLogTime = m_data.strLogTime;
    // The party as the popup shows it ("name (number)"); also the title of a
    // new memo, which names the other party on an outgoing call too.
    facts.strPeerLabel = m_data.PeerText();
    facts.nAgType = m_data.nAgType;
    facts.llArNo = m_data.llArNo;
    return facts;
}

// Runs modally, so the popup may have been released by the time it returns. Callers hold a
// BusyScope around it and must test m_bReleased before touching m_data again.
int CCidDlg::PopupBox(const std::string &text, long style)
{
    CMessageBox box(this, text, kProductTitle, style);
    return box.ShowModal();
}

void CCidDlg::OnBnClicked(int id)
{
    if (m_bReleased)
        return;
    if (const ButtonInfo *info = InfoOf(id))
        WriteLog("CCidDlg::OnBnClicked() '%s' (id=%d) llLogNo=%lld", info->label, id,
                 static_cast<long long>(m_data.llLogNo));
    // These cases don't need the command object here: they act on the popup itself or check for
    // the object in their own handler. The rest go on to the second switch.
    switch (id) {
    case IDC_CID_CLOSE:
        PostToManager(UM_CID_WINDOW_CLOSE);
        return;
    case IDC_CID_PREV:
        PageMemo('L');
        return;
    case IDC_CID_NEXT:
        PageMemo('R');
        return;
    case IDC_CID_EXTEND:
        OpenCallExtend();
        return;
    case IDC_CID_FORCE_END:
        OpenCallForceEnd();
        return;
    case IDC_CID_RECORD:
        OnBnClicked_btnSetRecordStartStop();
        return;
    case IDC_CID_NORMAL_STATE:
        OnBnClicked_btnNormalState();
        return;
    default:
        break;
    }
    if (!m_pCommands)
        return;
    // The roads open windows and may ask: the popup waits for them.
    BusyScope busy(*this);
    // Taken once before the command runs, so the cases below no longer depend on m_data.
    const CidPopupFacts facts = Facts();
    switch (id) {
    case IDC_CID_ADDRESS:
        m_pCommands->OpenAddressEntry(facts);
        break;
    case IDC_CID_CALL:
        m_pCommands->CallBack(facts);
        break;
    case IDC_CID_MESSAGE:
        m_pCommands->Compose(facts);
        break;
    case IDC_CID_ALL_MEMO:
        m_pCommands->AllMemos(facts);
        break;
    case IDC_CID_MEMO_WRITE:
        m_pCommands->WriteMemo(facts);
        break;
    case IDC_CID_ALL_SMS:
        m_pCommands->AllMessages(facts.PeerPhone());
        break;
    case IDC_CID_DETAILS:
    case IDC_CID_MMS:
        m_pCommands->OpenConversation(facts.llLogNo);
        break;
    case IDC_CID_RECORD_HISTORY:
        m_pCommands->RecordHistory(facts);
        break;
    case IDC_CID_MEMO_CHECK:
        m_pCommands->ShowTranscript(facts);
        break;
    default:
        break;
    }
}

void CCidDlg::OnBnClicked_btnNormalState()
{
    if (!m_pCommands || m_bReleased)
        return;
    BusyScope busy(*this);
    const CidPopupFacts facts = Facts();
    // Read before the question is asked, since the popup data may be gone when the answer comes.
    const uint64_t nPopupId = m_data.nPopupId;
    if (PopupBox(CidNormalStateQuestion(facts.strCalleePhone), wxYES_NO | wxICON_QUESTION) != wxID_YES)
        return;
    // Released is tested again after the command, so the manager gets no message about a popup it
    // has already let go.
    if (m_pCommands->SetLineNormal(facts) && !m_bReleased)
        PostWindowMessage(m_pNotify, UM_CID_NORMAL_STATE, static_cast<intptr_t>(nPopupId), CID_CLASS_NATIVE);
}

void CCidDlg::OnBnClicked_btnSetRecordStartStop()
{
    if (!m_pCommands || m_bReleased)
        return;
    BusyScope busy(*this);
    WriteLog("CCidDlg::OnBnClicked_btnSetRecordStartStop() m_nRecordStatus=%d, llLogNo=%lld", m_data.nRecordStatus,
             static_cast<long long>(m_data.llLogNo));
    const CCidPopupCommands::RecordRun run =
        m_pCommands->RecordStartStop(Facts(), m_data.strCallId, m_data.nRecordStatus, false);
    // A run that sent no request changes nothing, and after a release the popup's data must not be
    // written.
    if (!run.bRequested || m_bReleased)
        return;
    const CidRecordOutcome &o = run.outcome;
    // An outcome of -2 leaves the stored status as it was.
    if (o.nRecordStatus != -2)
        m_data.nRecordStatus = o.nRecordStatus;
    switch (o.button) {
    case CidRecordButton::Start:
        SetRecordButton(0);
        break;
    case CidRecordButton::Stop:
        SetRecordButton(1);
        break;
    case CidRecordButton::Hidden:
        SetRecordButton(2);
        break;
    case CidRecordButton::Keep:
        break;
    }
    // Shown last, because the box is modal and the popup may be released behind it. Status and
    // button are already up to date by then, and nothing after it uses the popup's data.
    if (!o.strMessage.empty())
        PopupBox(o.strMessage, wxOK | wxICON_INFORMATION | (o.bTopMost ? wxSTAY_ON_TOP : 0));
}

CCallExtendDlg *CCidDlg::OpenCallExtend()
{
    return m_callEnd.OpenExtend(m_data.llLogNo, m_data.strCallId, m_data.IsOutgoing() ? 1 : 2);
}

CCallForceEndDlg *CCidDlg::OpenCallForceEnd()
{
    // The user's own line is the caller's number on an outgoing call and the callee's on an
    // incoming one.
    return m_callEnd.OpenForceEnd(m_data.llLogNo, m_data.strCallId,
                                  m_data.IsOutgoing() ? m_data.strCallerPhone : m_data.strCalleePhone,
                                  m_data.IsOutgoing() ? 1 : 2);
}

// Pages from the insertion time of the memo now shown: 'L' asks for memos after it, other
// directions for memos before it. The counts then decide which of the two paging buttons remain.
void CCidDlg::PageMemo(char direction)
{
    const std::string &peer = m_data.PeerPhone();
    int total = 0;
    m_db.CallMemo_GetCount_ByPeerPhone(0, peer, total);
    CCallMemoTbDataList memos;
    m_db.CallMemo_GetList_ByOrderRule(peer, m_data.strMemoInsTime,
                                      direction == 'L' ? CallMemoPeerPage::After : CallMemoPeerPage::Before, memos);
    // Nothing further this way: the button of that direction goes and the memo on display stays.
    if (memos.IsEmpty()) {
        (direction == 'L' ? m_buttons.prev : m_buttons.next) = false;
        LayoutCidWindow();
        return;
    }
    const CCallMemoTbData &memo = *memos.m_listData.front();
    m_data.strLastCallMemoTime = FormatCidTime(memo.m_strModTime);
    m_data.strLastCallMemo = memo.m_strMemo;
    // The insertion time becomes the starting point of the next paging step, so it has to change
    // together with the text.
    m_data.strMemoInsTime = memo.m_strInsTime;
    if (m_pMemo != nullptr)
        m_pMemo->SetText(m_data.strLastCallMemo);
    const CidPagerButtons pager = DecideCidPager(direction, total, memos.GetCount());
    m_buttons.prev = pager.prev;
    m_buttons.next = pager.next;
    LayoutCidWindow();
    Refresh();
}

// The message names the popup by its number rather than by a pointer, so nothing in it can dangle
// if the popup goes first.
void CCidDlg::PostToManager(unsigned message)
{
    PostWindowMessage(m_pNotify, message, static_cast<intptr_t>(m_data.nPopupId), CID_CLASS_NATIVE);
}

void CCidDlg::OnTimer(wxTimerEvent &event)
{
    if (event.GetId() == TIMER_CID_AUTO_CLOSE) {
        // The call result is checked when the time runs out, not when the timer was started, so a
        // result that changed meanwhile counts.
        if (CidAutoCloseCloses(m_data.nCallResult))
            PostToManager(UM_CID_WINDOW_CLOSE);
        return;
    }
    if (event.GetId() == TIMER_MARQUEE_START) {
        // The start timer fires once and hands over to this repeating one, whose period depends on
        // the popup's size.
        m_timerMarqueeStep.Start(CidMarquee::StepPeriodMs(m_data.nSizeIndex));
        return;
    }
    if (event.GetId() == TIMER_MARQUEE_STEP) {
        m_marquee.Step(1);
        // No background erase is needed, as OnPaint fills the whole window through a buffer.
        Refresh(false);
        return;
    }
    if (event.GetId() == TIMER_CALL_END_COUNTDOWN)
        OnCountdownTick();
}

void CCidDlg::OnCountdownTick()
{
    // Counted up before the check below, which therefore sees the second that has just been
    // completed.
    ++m_nElapsedSec;
    // The blink of the notice follows the second (OnPaint).
    Refresh();
    if (CidCountdownOpensExtension(m_nElapsedSec, m_data.nCallTermNotiTime, m_bCallEndWarning,
                                   m_bCallExtendCancelled)) {
        // Null without a service; the countdown then goes on without a window. Otherwise any
        // extension window already open is replaced by the new one.
        if (CCallExtendDlg *dlg = OpenCallExtend())
            dlg->ShowEndWarning();
    }
}

void CCidDlg::OnClose(wxCloseEvent &event)
{
    // The manager owns the popup: it destroys it when asked.
    event.Veto();
    PostToManager(UM_CID_WINDOW_CLOSE);
}

void CCidDlg::OnLeftDown(wxMouseEvent &event)
{
    if (const int id = ButtonAt(event.GetPosition()); id != 0) {
        // A disabled button takes the press and does nothing with it.
        if (IsButtonEnabled(id)) {
            m_nPressedButton = id;
            // With the mouse captured, a release outside the popup still arrives here and the
            // press can be ended.
            m_capture.Capture();
            ApplyToButton(id, HoverInput::LeftDown);
        }
        return;
    }
    m_bDragging = true;
    // The pointer's distance from the window's corner, in screen pixels. A grab at 510, 320 on a
    // window at 500, 300 keeps 10, 20, and moving the pointer to 610, 330 puts the window at 600,
    // 310.
    m_ptDragOffset = ClientToScreen(event.GetPosition()) - wxFrame::GetPosition();
    m_capture.Capture();
}

void CCidDlg::OnMotion(wxMouseEvent &event)
{
    if (m_bDragging) {
        // Client positions shift as the window moves, so the pointer is converted to screen
        // coordinates each time.
        if (event.Dragging())
            Move(ClientToScreen(event.GetPosition()) - m_ptDragOffset);
        return;
    }
    if (m_nPressedButton != 0) {
        // While a press is held, its button alone follows the pointer.
        const PopupButton *button = Button(m_nPressedButton);
        const bool inside = button != nullptr && button->rect.Contains(event.GetPosition());
        SetHoverButton(inside ? m_nPressedButton : 0);
        return;
    }
    SetHoverButton(ButtonAt(event.GetPosition()));
}

// Ends a drag or a press. A release counts as a click only when the button that took the press
// still exists, the pointer is inside it, and its hover state confirms it.
void CCidDlg::OnLeftUp(wxMouseEvent &event)
{
    m_bDragging = false;
    // Released before any action runs, because a click can open a modal window that needs the
    // mouse.
    m_capture.Release();
    const int id = m_nPressedButton;
    if (id == 0)
        return;
    // Cleared before the action, so events handled inside a modal window don't find a press still
    // held.
    m_nPressedButton = 0;
    const PopupButton *button = Button(id);
    const bool inside = button != nullptr && button->rect.Contains(event.GetPosition());
    if (!inside)
        ApplyToButton(id, HoverInput::Leave);
    // The click comes last: the popup may be released during it, and nothing here uses the popup
    // afterwards.
    if (ApplyToButton(id, inside ? HoverInput::LeftUpInside : HoverInput::LeftUpOutside))
        OnBnClicked(id);
}

void CCidDlg::OnLeave(wxMouseEvent &event)
{
    // While a press or drag is held, OnMotion keeps following the captured pointer, so the hover
    // is left to it.
    if (m_nPressedButton == 0 && !m_bDragging)
        SetHoverButton(0);
    event.Skip();
}

// Ends the press without a click: the result of ApplyToButton is ignored and the button is treated
// as released outside.
void CCidDlg::OnCaptureLost()
{
    m_bDragging = false;
    if (const int id = m_nPressedButton; id != 0) {
        m_nPressedButton = 0;
        ApplyToButton(id, HoverInput::LeftUpOutside);
        ApplyToButton(id, HoverInput::Leave);
        // Forgetting the hovered button lets SetHoverButton send Enter again when the pointer
        // comes back to it; otherwise its early return would leave the button unlit.
        if (m_nHoverButton == id)
            m_nHoverButton = 0;
    }
}
