/*
 * Builds a tall page of radio buttons and texts from a table of fixed positions and shows it
 * through a shorter window that scrolls. A click goes to the model first, and SyncRadios then
 * copies the model's state back to the toolkit's radios, so loading, clicking and saving all pass
 * through m_model. The popup samples and the screen pictures are not child windows: OnPaint draws
 * them at their picture row less the scroll position. Table rows, painted rows and the guide
 * button share one coordinate system, so a change to one may have to be matched in the others.
 */
#include "CProgramUserOptCIDDlg.h"

#include "CHoverButton.h"
#include "CProgramUserOptData.h"
#include "MarkOnlyRadio.h"
#include "skin_bitmap.h"

#include <wx/dcbuffer.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {

// Selects class, font and colour in CreateControls: Radio makes a wxRadioButton and the rest a
// wxStaticText, Heading and Sub are bold, and RedNote differs from Note only in its text colour.
enum class Kind { Heading, Sub, Note, RedNote, Radio };

// One control of the page. x and y count from the top left of the whole picture, not of the
// visible part, so y may exceed kPageHeight.
struct Placed {
    int id;
    const char *text;
    Kind kind;
    int x, y, w, h;
};

// The page's content from top to bottom; y is the row in the picture.
const Placed kControls[] = {
    {1265, "■ 실행 옵션", Kind::Heading, 16, 14, 300, 16},
    {1257, "▷ 자동 실행 설정", Kind::Heading, 16, 44, 300, 16},
    {1258, "사용(기본)", Kind::Radio, 30, 68, 110, 18},
    {1259, "미사용", Kind::Radio, 150, 68, 110, 18},
    {1260, "※ 컴퓨터 부팅 후 자동 실행 됩니다.", Kind::Note, 30, 92, 420, 16},
    {1261, "▷ 자동 로그인 설정", Kind::Heading, 16, 124, 300, 16},
    {1262, "사용(기본)", Kind::Radio, 30, 148, 110, 18},
    {1263, "미사용", Kind::Radio, 150, 148, 110, 18},
    {1264, "※ 실행 시 아이디 / 비밀번호를 기억하여 자동 로그인합니다.", Kind::Note, 30, 172, 430, 16},
    {1266, "■ 알림창 옵션", Kind::Heading, 16, 214, 300, 16},
    {1180, "▷ 알림창 사용 설정", Kind::Heading, 16, 244, 300, 16},
    {1199, "사용(기본)", Kind::Radio, 30, 268, 110, 18},
    {1183, "미사용", Kind::Radio, 150, 268, 110, 18},
    {1184, "※ 알림창 미사용 설정시에도 통화/문자내역은 기록됩니다.", Kind::Note, 30, 292, 430, 16},
    {1195, "▷ 전화 수신 알림창 선택", Kind::Heading, 16, 324, 300, 16},
    {1197, "일반 알림창 사용(기본)", Kind::Radio, 30, 348, 190, 18},
    {1198, "친절 안내 알림창 사용", Kind::Radio, 240, 348, 190, 18},
    {1255, "※ 알림창 변경 시 현재 열려있는 모든 알림창이 닫힙니다.", Kind::RedNote, 30, 372, 430, 16},
    {1196, "※ 친절한 전화 응대를 위해 전화 수신 알림창에\n   사용자 부서와 성명, 응대 멘트가 표시됩니다.", Kind::Note, 30,
     604, 430, 32},
    {1176, "▷ 알림창 자동 닫힘 설정", Kind::Heading, 16, 652, 300, 16},
    {1175, "자동 닫힘 알림창", Kind::Sub, 30, 676, 200, 16},
    {1173, "전화수신 알림창(기본)", Kind::Radio, 30, 698, 180, 18},
    {1174, "모든 알림창", Kind::Radio, 230, 698, 150, 18},
    {1155, "자동 닫힘 시간", Kind::Sub, 30, 726, 200, 16},
    {1156, "5초", Kind::Radio, 30, 748, 60, 18},
    {1157, "10초", Kind::Radio, 95, 748, 65, 18},
    {1164, "20초(기본)", Kind::Radio, 165, 748, 100, 18},
    {1158, "30초", Kind::Radio, 270, 748, 65, 18},
    {1159, "60초", Kind::Radio, 340, 748, 65, 18},
    {1162, "▷ 알림창 크기 설정", Kind::Heading, 16, 790, 300, 16},
    {1161, "작게", Kind::Radio, 30, 814, 70, 18},
    {1160, "보통(기본)", Kind::Radio, 110, 814, 100, 18},
    {1163, "크게", Kind::Radio, 220, 814, 70, 18},
    {1253, "※ 친절 안내 알림창 설정 상태인 경우 '크게'를 설정할 수 없습니다.", Kind::Note, 30, 838, 440, 16},
    {1167, "▷ 알림창 표시 방법 설정", Kind::Heading, 16, 880, 300, 16},
    {1165, "펼침(기본)", Kind::Radio, 30, 904, 110, 18},
    {1166, "겹침", Kind::Radio, 150, 904, 110, 18},
    {1170, "▷ 알림창 위치 설정", Kind::Heading, 16, 946, 300, 16},
    {1168, "", Kind::Radio, 52, 1052, 18, 18},
    {1169, "", Kind::Radio, 142, 1052, 18, 18},
    {1171, "", Kind::Radio, 232, 1052, 18, 18},
    {1172, "", Kind::Radio, 322, 1052, 18, 18},
    {1201, "(기본)", Kind::Note, 70, 1053, 50, 16},
    {1256, "※ 친절 안내 알림창 설정 상태인 경우 알림창 위치를 화면 위쪽으로\n   설정할 수 없습니다.", Kind::Note, 30,
     1084, 440, 32},
};

// The corners of the position pictures, in the order of the radios.
const struct {
    // Left edge of the screen picture. Its radio in kControls starts 12 further right (40 and 52,
    // 310 and 322), so the two have to move together.
    int x;
    // The marked corner: false, false is the bottom right and true, true the top left.
    bool top, left;
} kCorners[] = {{40, false, false}, {130, true, false}, {220, false, true}, {310, true, true}};

const wxColour kRule(214, 214, 230);
const wxColour kSampleFrame(92, 91, 215);

} // namespace

// An empty openUserCustom is accepted, since the button's handler tests it before the call.
CProgramUserOptCIDDlg::CProgramUserOptCIDDlg(wxWindow *parent, const wxPoint &pos, std::function<void()> openUserCustom)
    : wxPanel(parent, wxID_ANY, pos, wxSize(480, kPageHeight), wxVSCROLL | wxBORDER_NONE | wxTAB_TRAVERSAL),
      m_openUserCustom(std::move(openUserCustom))
{
    // wxAutoBufferedPaintDC requires this style. The toolkit then erases nothing, so OnPaint has
    // to fill the whole area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(*wxWHITE);
    CreateControls();
    Bind(wxEVT_PAINT, &CProgramUserOptCIDDlg::OnPaint, this);
    // wxWidgets has a separate event type for each scroll action; all eight go to one handler,
    // which tells them apart through ScrollStepOf.
    for (const auto &type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
                             wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
                             wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, &CProgramUserOptCIDDlg::OnScroll, this);
    Bind(wxEVT_MOUSEWHEEL, &CProgramUserOptCIDDlg::OnWheel, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent &event) {
        UpdateScrollBar();
        event.Skip();
    });
    UpdateScrollBar();
}

// Creates the children in table order, which also decides the radio groups. The page deletes them
// as their parent, so the pointers in m_radios need no delete.
void CProgramUserOptCIDDlg::CreateControls()
{
    const wxFont normal = SkinFont("돋움", 12, false);
    const wxFont bold = SkinFont("돋움", 12, true);
    // The option of the last radio made, as a pointer to a member of the record. Headings and
    // notes in between leave it unchanged.
    int CProgramUserOptData::*group = nullptr;
    for (const Placed &p : kControls) {
        const wxRect rect(p.x, p.y, p.w, p.h);
        wxWindow *control = nullptr;
        if (p.kind == Kind::Radio) {
            // Each option's radios form one group of the toolkit.
            int CProgramUserOptData::*option = nullptr;
            for (const PopupOptionRadio &r : PopupOptionRadios())
                if (r.id == p.id)
                    option = r.option;
            // wxRB_GROUP opens a group that takes in the following radios up to the next one with
            // the flag. The radios of one option must therefore stand together in kControls, or
            // the option would be split into two groups.
            const long style = option != group ? wxRB_GROUP : 0;
            group = option;
            auto *radio = new wxRadioButton(this, p.id, wxString::FromUTF8(p.text), rect.GetPosition(),
                                            rect.GetSize(), style);
            MakeRadioMarkOnly(*radio);
            // SyncRadios goes over all radios, not just the clicked one, so whatever else the
            // model changed in response shows at once.
            radio->Bind(wxEVT_RADIOBUTTON, [this, id = p.id](wxCommandEvent &) {
                m_model.Click(id);
                SyncRadios();
            });
            m_radios[p.id] = radio;
            control = radio;
        } else {
            control = new wxStaticText(this, p.id, wxString::FromUTF8(p.text), rect.GetPosition(), rect.GetSize());
        }
        control->SetFont(p.kind == Kind::Heading || p.kind == Kind::Sub ? bold : normal);
        // A radio takes no colours: GTK would paint the dot's filling with
        // them too, and the chosen radio would look like the others.
        if (p.kind != Kind::Radio) {
            control->SetBackgroundColour(*wxWHITE);
            control->SetForegroundColour(p.kind == Kind::RedNote ? wxColour(255, 32, 32) : *wxBLACK);
        }
        m_children.Add(control, rect);
    }
    // Not in kControls, so it is added to m_children by hand, with the same rectangle as here;
    // otherwise it would stay put while the page scrolls.
    auto *guide = new CHoverButton(this, IDC_BTN_USERCUSTOM, wxPoint(30, 572), wxSize(110, 24));
    guide->LoadBitmap("options_btn_guide.png");
    guide->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
        if (m_openUserCustom)
            m_openUserCustom();
    });
    m_children.Add(guide, wxRect(30, 572, 110, 24));
    m_children.Layout(0);
}

// Returns null for an id without a radio, such as that of a heading.
wxRadioButton *CProgramUserOptCIDDlg::Radio(int id) const
{
    auto it = m_radios.find(id);
    return it == m_radios.end() ? nullptr : it->second;
}

void CProgramUserOptCIDDlg::SetUserOptData(const CProgramUserOptData &record)
{
    m_model.SetUserOptData(record);
    SyncRadios();
}

void CProgramUserOptCIDDlg::GetUserOptData(CProgramUserOptData &record) const
{
    m_model.GetUserOptData(record);
}

// SetValue sends no wxEVT_RADIOBUTTON, so calling this from a radio's own handler does not start
// another round.
void CProgramUserOptCIDDlg::SyncRadios()
{
    for (auto &[id, radio] : m_radios) {
        // A toolkit group always shows one radio; the model decides what is saved.
        if (m_model.IsChecked(id))
            radio->SetValue(true);
        // Runs for unchecked radios too, so that one disabled earlier is enabled again once the
        // model allows it.
        radio->Enable(m_model.IsEnabled(id));
    }
}

void CProgramUserOptCIDDlg::ScrollBy(ScrollStep step, int thumb)
{
    // A result of 0 is taken as no movement, so bar, children and picture are left alone.
    if (m_scroll.Apply(step, thumb) == 0)
        return;
    UpdateScrollBar();
    m_children.Layout(m_scroll.Position());
    // Layout moves only the child windows; the painted samples, rules and screens need a repaint
    // to follow them.
    Refresh();
}

void CProgramUserOptCIDDlg::UpdateScrollBar()
{
    // The thumb is the visible height and the range the whole picture, so the highest position is
    // 1143 - 503 = 640, the same limit m_scroll was given.
    SetScrollbar(wxVERTICAL, m_scroll.Position(), kPageHeight, kPictureHeight);
}

void CProgramUserOptCIDDlg::OnScroll(wxScrollWinEvent &event)
{
    ScrollBy(ScrollStepOf(event), event.GetPosition());
}

void CProgramUserOptCIDDlg::OnWheel(wxMouseEvent &event)
{
    // Only the sign of the rotation counts: one wheel event is one line step, however far the
    // wheel turned.
    ScrollBy(event.GetWheelRotation() > 0 ? ScrollStep::LineUp : ScrollStep::LineDown);
}

void CProgramUserOptCIDDlg::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const int p = m_scroll.Position();
    dc.SetPen(wxPen(kRule));
    // The first two rules lie under the headings at 14 and 214, the other four 8 rows above those
    // at 652, 790, 880 and 946.
    for (int y : {36, 236, 644, 782, 872, 938})
        dc.DrawLine(16, y - p, 464, y - p);
    // The two popup samples between the type choice and the guide button.
    dc.SetFont(SkinFont("돋움", 12, false));
    const struct {
        int x;
        const char *title, *line1, *line2;
    } samples[] = {{30, "일반 알림창", "010-1234-5678", "홍길동 / 영업부"},
                   {240, "친절 안내 알림창", "고객상담과 김민준입니다.", "무엇을 도와드릴까요?"}};
    // Each sample is as tall as its title strip and two lines with their
    // margins, so that the whole of it shows above the page's bottom edge
    // before the page is scrolled.
    constexpr int kTop = 400, kStripPad = 6, kMargin = 12, kLineGap = 10, kTextLeft = 14;
    // Depends on the font set above. With a character height of 15, strip is 27, line1 439, line2
    // 464 and height 91, so the samples end at row 491, above the page's 503.
    const int lineHeight = dc.GetCharHeight();
    const int strip = lineHeight + 2 * kStripPad;
    const int line1 = kTop + strip + kMargin;
    const int line2 = line1 + lineHeight + kLineGap;
    const int height = line2 + lineHeight + kMargin - kTop;
    for (const auto &s : samples) {
        int width = 200;
        for (const char *text : {s.line1, s.line2})
            width = std::max(width, dc.GetTextExtent(wxString::FromUTF8(text)).x + 2 * kTextLeft);
        dc.SetPen(wxPen(kSampleFrame));
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(s.x, kTop - p, width, height);
        dc.SetBrush(wxBrush(kSampleFrame));
        dc.DrawRectangle(s.x, kTop - p, width, strip);
        dc.SetTextForeground(*wxWHITE);
        dc.DrawText(wxString::FromUTF8(s.title), s.x + 10, kTop + kStripPad - p);
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText(wxString::FromUTF8(s.line1), s.x + kTextLeft, line1 - p);
        dc.DrawText(wxString::FromUTF8(s.line2), s.x + kTextLeft, line2 - p);
    }
    // The four screens with their marked corner.
    for (const auto &c : kCorners) {
        dc.SetPen(wxPen(wxColour(120, 120, 140)));
        dc.SetBrush(wxBrush(wxColour(238, 240, 248)));
        dc.DrawRectangle(c.x, 974 - p, 74, 56);
        dc.SetBrush(wxBrush(kSampleFrame));
        // Keeps the mark 4 from the screen's edges: for c.x 40 it starts at 44, or at 84 and ends
        // at 110 of 114; rows 978 and 1010 do the same between 974 and 1030.
        dc.DrawRectangle(c.left ? c.x + 4 : c.x + 44, (c.top ? 978 : 1010) - p, 26, 16);
    }
}
