/*
 * Keeps a tall page in step with its model: child windows, item windows and painted text share one
 * set of content coordinates, shifted by the scroll position. The constructor fills the model from
 * the host first, then the boxes and item windows from the model. Typing and clicks go to the
 * model, and the page reads it again to show the result. Items call back through their link, and
 * the callbacks that destroy or refocus windows run later, from the event loop. Adding or removing
 * an item ends in PlaceItems; saving goes through GetUserOptData, which has the items settle their
 * phrases first.
 */
#include "CProgramUserOptUserCustom.h"

#include "CHoverButton.h"
#include "CProgramUserOptData.h"
#include "IOptionsHost.h"
#include "MarkOnlyRadio.h"
#include "Q_Edit.h"
#include "skin_bitmap.h"

#include <wx/dcbuffer.h>
#include <wx/radiobut.h>

namespace {

const wxColour kTitle(92, 91, 215);
const wxColour kText(70, 70, 70);
const wxColour kRule(214, 214, 230);

// Gives an item's top edge in content coordinates. Item 0 starts at 800 and is 250 high, the
// others 209, so 841 is 800 + 250 - 209: item 1 starts at 1050 and item 2 at 1259. The numbers
// must change together with HeightOf, or the items overlap or leave gaps.
int ItemTop(int index)
{
    return index == 0 ? 800 : 841 + 209 * index;
}

} // namespace

CProgramUserOptUserCustom::CProgramUserOptUserCustom(wxWindow *parent, const wxPoint &pos, IOptionsHost &host,
                                                     IOptionsPrompt &prompt, IGuidePickerLock &lock)
    : wxPanel(parent, wxID_ANY, pos, wxSize(480, kPageHeight), wxVSCROLL | wxBORDER_NONE | wxTAB_TRAVERSAL),
      m_host(host), m_prompt(prompt), m_lock(lock)
{
    // wxAutoBufferedPaintDC in OnPaint requires this style; the paint handler then has to fill the
    // whole background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(*wxWHITE);
    // Holds off the text handlers until the boxes are filled, so that the first texts do not reach
    // the model as the user's typing.
    m_bFilling = true;
    const CProgramUserOptData &main = m_host.MainOptions();
    IUserOptHost &opt = m_host.UserOptHost();
    // The model must be filled before any control is made: the boxes, the radios and the item
    // windows below all take their first state from it.
    m_model.Init(main, GuideItemCount(opt.GetDB(), opt.GetLoginUserID(), main));

    m_pDept = new Q_Edit(this, IDC_DEPT, "", wxDefaultPosition, wxSize(200, 20));
    m_pName = new Q_Edit(this, IDC_NAME, "", wxDefaultPosition, wxSize(200, 20));
    m_pDept->SetMaxLength(KindGuideModel::kDeptLimit);
    m_pName->SetMaxLength(KindGuideModel::kNameLimit);
    for (Q_Edit *box : {m_pDept, m_pName}) {
        box->SetTextFont("NanumGothicCoding", 12, false);
        box->Bind(wxEVT_TEXT, [this, box](wxCommandEvent &) {
            if (m_bFilling)
                return;
            if (box == m_pDept)
                m_model.OnDeptChanged(box->GetText());
            else
                m_model.OnNameChanged(box->GetText());
            box->SetTextColour(*wxBLACK);
        });
        // A press on the example selects it all, so typing replaces it.
        box->Bind(wxEVT_LEFT_DOWN, [this, box](wxMouseEvent &event) {
            // While the example shows, the press is not skipped: the toolkit's own handling would
            // set the caret and drop the selection just made. On the user's own text it is
            // skipped, so the caret goes where the press was.
            const bool cue = box == m_pDept ? m_model.Dept().cue : m_model.Name().cue;
            if (!cue) {
                event.Skip();
                return;
            }
            box->SetFocus();
            box->SelectAll();
        });
    }
    m_children.Add(m_pDept, wxRect(90, 405, 200, 20));
    m_children.Add(m_pName, wxRect(90, 435, 200, 20));
    ShowCueBox(m_pDept, m_model.Dept());
    ShowCueBox(m_pName, m_model.Name());

    // wxRB_GROUP opens a new group and the next radio joins it, so these two exclude each other.
    // The style must stay on the one created first.
    m_pStandard = new wxRadioButton(this, IDC_STANDARD, wxEmptyString, wxDefaultPosition, wxSize(16, 16), wxRB_GROUP);
    m_pCustom = new wxRadioButton(this, IDC_CUSTOM, wxEmptyString, wxDefaultPosition, wxSize(16, 16));
    MakeRadioMarkOnly(*m_pStandard);
    MakeRadioMarkOnly(*m_pCustom);
    m_children.Add(m_pStandard, wxRect(170, 774, 16, 16));
    m_children.Add(m_pCustom, wxRect(323, 774, 16, 16));
    (m_model.IsCustomMent() == 1 ? m_pCustom : m_pStandard)->SetValue(true);
    m_pStandard->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent &) { OnRadioClicked(0); });
    m_pCustom->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent &) { OnRadioClicked(1); });

    m_pAdd = new CHoverButton(this, IDC_ADD, wxDefaultPosition, wxSize(50, 20));
    m_pAdd->LoadBitmap("options_btn_add.png");
    m_pAdd->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnBnClickedAdd(); });
    m_children.Add(m_pAdd, wxRect(394, 851, 50, 20));

    // The windows are made in the model's order, so a position in m_items is also the item's index
    // in the model. RemoveItem and FocusItem rely on this.
    for (auto &item : m_model.Items())
        CreateItemWindow(*item);
    m_pAdd->SetCheck(m_model.AddButtonLooksPressed() ? 1 : 0);
    m_pAdd->Show(m_model.AddButtonShown());
    m_bFilling = false;

    Bind(wxEVT_PAINT, &CProgramUserOptUserCustom::OnPaint, this);
    // The panel has a scroll bar but does not move its content by itself, so each kind of scroll
    // event is sent to OnScroll.
    for (const auto &type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
                             wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
                             wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, &CProgramUserOptUserCustom::OnScroll, this);
    Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent &event) {
        // Only the sign of the rotation counts: a turn of 120 and one of 240 both move a single
        // line step.
        ScrollBy(event.GetWheelRotation() > 0 ? ScrollStep::LineUp : ScrollStep::LineDown);
    });
    Bind(wxEVT_KEY_DOWN, &CProgramUserOptUserCustom::OnKey, this);
    PlaceItems();
}

// Puts text in a box without the text handler taking it for typing. The flag's earlier value is
// restored rather than cleared, so a call from the constructor leaves the handlers held off until
// the constructor is done.
void CProgramUserOptUserCustom::ShowCueBox(Q_Edit *box, const CueText &text)
{
    const bool filling = m_bFilling;
    m_bFilling = true;
    box->SetText(text.text);
    box->SetTextColour(text.cue ? kOptionsCueGrey : *wxBLACK);
    m_bFilling = filling;
}

void CProgramUserOptUserCustom::CreateItemWindow(GuideItemModel &model)
{
    GuideItemPageLink link;
    // The request comes from inside the item's own button handler, and RemoveItem destroys that
    // item. CallAfter lets the handler return first, so it does not run on in a deleted window.
    link.remove = [this](int index) { CallAfter([this, index] { RemoveItem(index); }); };
    // Deferred too, so that focus moves after the key event has ended. After the last item, index
    // + 1 is out of range and FocusItem does nothing.
    link.focusNext = [this](int index) { CallAfter([this, index] { FocusItem(index + 1); }); };
    link.scroll = [this](ScrollStep step) { ScrollBy(step); };
    link.wheel = [this](int rotation) { ScrollBy(rotation > 0 ? ScrollStep::LineUp : ScrollStep::LineDown); };
    link.lock = &m_lock;
    link.prompt = &m_prompt;
    auto *item = new CProgramUserOptUserCustomMent(this, model, link);
    m_items.push_back(item);
    m_children.Add(item, wxRect(0, ItemTop(model.Index()), 480, CProgramUserOptUserCustomMent::HeightOf(model.Index())));
}

// Recomputes the content rectangles from each item's model index, then the scroll range, then the
// real positions. Layout comes after UpdateScrollBar so that it uses the position that goes with
// the new range.
void CProgramUserOptUserCustom::PlaceItems()
{
    for (CProgramUserOptUserCustomMent *item : m_items) {
        const int index = item->Model().Index();
        m_children.SetContentRect(item,
                                  wxRect(0, ItemTop(index), 480, CProgramUserOptUserCustomMent::HeightOf(index)));
    }
    // The button sits 10 below the last item: with four items it is at 851 + 836 = 1687, and item
    // 3 ends at 1468 + 209 = 1677.
    m_children.SetContentRect(m_pAdd, wxRect(394, 851 + 209 * m_model.ItemCount(), 50, 20));
    UpdateScrollBar();
    m_children.Layout(m_scroll.Position());
    Refresh();
}

void CProgramUserOptUserCustom::UpdateScrollBar()
{
    // The client height can be 0 before the window has a size; the scroll bar's thumb is kept at
    // least 1 high.
    const int client = std::max(1, GetClientSize().y);
    // The furthest position shows the end of the content at the bottom edge: content 1900 high in
    // a client of 503 scrolls by at most 1397.
    m_scroll.SetMaximum(m_model.ContentHeight() - client);
    SetScrollbar(wxVERTICAL, m_scroll.Position(), client, m_model.ContentHeight());
}

void CProgramUserOptUserCustom::ScrollBy(ScrollStep step, int thumb)
{
    // A result of 0 means the page did not move, for example at either end, so layout and repaint
    // are skipped.
    if (m_scroll.Apply(step, thumb) == 0)
        return;
    SetScrollPos(wxVERTICAL, m_scroll.Position());
    m_children.Layout(m_scroll.Position());
    Refresh();
}

void CProgramUserOptUserCustom::OnScroll(wxScrollWinEvent &event)
{
    ScrollBy(ScrollStepOf(event), event.GetPosition());
}

void CProgramUserOptUserCustom::OnKey(wxKeyEvent &event)
{
    if (const auto step = ScrollStepOfKey(event.GetKeyCode()))
        ScrollBy(*step);
    if (event.GetKeyCode() == WXK_TAB)
        FocusItem(0);
}

void CProgramUserOptUserCustom::OnBnClickedAdd()
{
    // The model takes the radio's present state before it decides whether an item may be added.
    m_model.SetCustomMent(m_pCustom->GetValue() ? 1 : 0);
    GuideItemModel *added = m_model.Add();
    if (!added)
        return;
    CreateItemWindow(*added);
    m_pAdd->Show(m_model.AddButtonShown());
    PlaceItems();
}

void CProgramUserOptUserCustom::RemoveItem(int index)
{
    // The call was queued, so the index may no longer exist by the time it runs.
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return;
    CProgramUserOptUserCustomMent *gone = m_items[static_cast<size_t>(index)];
    // The layout list and m_items must drop the pointer before the window is destroyed, or the
    // next Layout would touch a deleted window.
    m_children.Remove(gone);
    m_items.erase(m_items.begin() + index);
    // The window goes before its model, which it refers to.
    gone->Destroy();
    if (!m_model.Remove(index))
        return;
    // The items after the gap paint their number from the model's index, so they are repainted
    // once the model has dropped the item.
    for (size_t i = static_cast<size_t>(index); i < m_items.size(); ++i)
        m_items[i]->Refresh();
    m_pAdd->Show(m_model.AddButtonShown());
    PlaceItems();
}

void CProgramUserOptUserCustom::OnRadioClicked(int isCustomMent)
{
    m_model.SetCustomMent(isCustomMent);
    for (CProgramUserOptUserCustomMent *item : m_items) {
        item->ApplyEnabled(isCustomMent);
        m_lock.ReleasePickerLock();
    }
    m_pAdd->SetCheck(m_model.AddButtonLooksPressed() ? 1 : 0);
}

void CProgramUserOptUserCustom::FocusItem(int index)
{
    if (index >= 0 && index < static_cast<int>(m_items.size()))
        m_items[static_cast<size_t>(index)]->FocusFirstBox();
}

bool CProgramUserOptUserCustom::GetUserOptData(CProgramUserOptData &record)
{
    // Each item first writes its phrase to the model with the line breaks its box displays; the
    // model checks and stores the record only after that. The two boxes are then refilled from the
    // model whether or not the save succeeded.
    m_model.SetCustomMent(m_pCustom->GetValue() ? 1 : 0);
    for (CProgramUserOptUserCustomMent *item : m_items)
        item->PrepareSave();
    const bool ok = m_model.GetUserOptData(record, m_prompt);
    ShowCueBox(m_pDept, m_model.Dept());
    ShowCueBox(m_pName, m_model.Name());
    return ok;
}

void CProgramUserOptUserCustom::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const int p = m_scroll.Position();
    // Takes content coordinates and subtracts the scroll position: y 16 at position 100 is drawn
    // at -84. The lines and rectangles below do not go through this helper and must subtract p
    // themselves.
    auto text = [&](const char *t, int x, int y, bool bold = false, const wxColour &colour = kText) {
        dc.SetFont(SkinFont("돋움", bold ? 13 : 12, bold));
        dc.SetTextForeground(colour);
        dc.DrawText(wxString::FromUTF8(t), x, y - p);
    };
    text("친절 안내 설정", 16, 16, true, kTitle);
    text("전화를 받으면 알림창에 사용자의 부서와 이름, 응대 멘트를 차례로 보여", 16, 44);
    text("친절한 전화 응대를 돕습니다.", 16, 62);
    dc.SetPen(wxPen(kTitle));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(120, 96 - p, 240, 220);
    dc.SetBrush(wxBrush(kTitle));
    dc.DrawRectangle(120, 96 - p, 240, 28);
    text("친절 안내 알림창", 132, 103, false, *wxWHITE);
    text("안녕하세요. 고객상담과 김민준입니다.", 132, 150);
    text("잠시만 기다려 주세요.", 132, 180);
    text("곧 연결해 드리겠습니다.", 132, 200);
    dc.SetPen(wxPen(kRule));
    dc.DrawLine(16, 350 - p, 464, 350 - p);
    text("▷ 사용자 정보", 16, 366, true, kTitle);
    text("부서", 30, 408);
    text("이름", 30, 438);
    text("※ 부서와 이름은 인사말과 통화 종료 시 표시됩니다.", 30, 470);
    text("※ 부서는 최대 10자, 이름은 최대 5자까지 입력할 수 있습니다.", 30, 490);
    dc.DrawLine(16, 520 - p, 464, 520 - p);
    text("▷ 안내 멘트 설정", 16, 536, true, kTitle);
    text("기본 멘트를 사용하거나, 직접 입력한 멘트를 사용할 수 있습니다.", 30, 566);
    text("인사말: 최대 60byte, 3줄(한 줄 최대 20byte)", 30, 592);
    text("상황 제목: 최대 20byte", 30, 614);
    text("상황별 멘트: 최대 100byte, 5줄(한 줄 최대 20byte)", 30, 636);
    // Without a pen the band has no outline. It covers 740 to 800, so it ends where item 0 begins,
    // and the two radios at 774 lie on it.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(240, 240, 250)));
    dc.DrawRectangle(0, 740 - p, 480, 60);
    text("멘트 선택", 14, 748, true, kTitle);
    text("기본 멘트", 160, 748, true, kTitle);
    text("사용자 멘트", 330, 748, true, kTitle);
}
