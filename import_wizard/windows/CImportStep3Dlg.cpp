/*
 * Shows the imported entries that match registered ones and lets the user choose add, overwrite or
 * exclude for each. OnShowStep loads m_rows from CImportStep3Logic, and the list draws from them.
 * Selecting a row fills two frames side by side, the imported entry on the left and the registered
 * one on the right. A choice button sends the ticked rows to the logic at once and redraws the
 * list. Selection and ticks are separate: the first only drives the detail, the second decides
 * which rows a choice applies to.
 */
#include "CImportStep3Dlg.h"

#include "CDataListCtrl.h"
#include "SorrelIds.h"
#include "StepListColumns.h"
#include "import_log.h"
#include "import_text.h"

#include <wx/statbox.h>

using namespace SorrelIds;

namespace {

// The detail's labels, and the value fields of each side in the same order:
// name, group, mobile, office, home, fax, company, department, position,
// duties, postal code, address, e-mail, memo, birthday, birthday type,
// relation, how met, recommender (interests follow as the last pair below).
constexpr const char *kLabels[] = {"성명", "그룹", "휴대폰 / 사무실", "집 / 팩스", "회사", "부서 / 직책", "담당 업무",
                                   "주소", "이메일", "인물 메모", "생년월일, 양(1)/음(0)", "인맥 분류", "만난 상황",
                                   "추천인", "관심사"};
// The position in the array gives a field its meaning, not the number: MakeDetailFrame places the
// ids in this order and ShowDetail fills them in the same order. A change of order has to be made
// in both arrays, in kFieldsPerLabel and in the values of ShowDetail.
constexpr int kImportedIds[19] = {14044, 14046, 14047, 14057, 14048, 14058, 14049, 14050, 14061, 14051,
                                  14052, 14062, 14053, 14080, 14072, 14073, 14054, 14055, 14059};
constexpr int kMatchedIds[19] = {14063, 14064, 14065, 14074, 14066, 14075, 14067, 14068, 14078, 14069,
                                 14070, 14079, 14071, 14087, 14076, 14077, 14083, 14084, 14085};
constexpr int kImportedInterests = 14060;
constexpr int kMatchedInterests = 14086;
// How many value fields each label row holds.
constexpr int kFieldsPerLabel[] = {1, 1, 2, 2, 1, 2, 1, 2, 1, 1, 2, 1, 1, 1, 0};

// Leaves a blank between the field's border and its text; an empty value becomes a single blank.
std::string Spaced(const std::string &text)
{
    return " " + text;
}

}  // namespace

CImportStep3Dlg::CImportStep3Dlg(wxWindow *parent, ImportSession &session)
    : CImportStepDlg(parent, session, "주소록 가져오기 - 이미 등록된 주소록 검사", wxSize(960, 720)), m_logic(session, m_ui)
{
    MakeDetailFrame("<가져오기한 주소록 데이터>", wxPoint(10, 8), kImportedIds, 14045, kImportedInterests);
    MakeDetailFrame("<이미 등록되어 있는 주소록 데이터>", wxPoint(475, 8), kMatchedIds, 14056, kMatchedInterests);
    const struct {
        int id;
        const char *label;
        int op;
    } choices[] = {{kStep3New, "신규 등록", kOpAdd}, {kStep3Overwrite, "덮어쓰기", kOpOverwrite},
                   {kStep3Exclude, "제외 시킴", kOpExclude}};
    for (const auto &c : choices) {
        // A copy for the lambda to hold by value, as c is gone when the button is pressed.
        const int op = c.op;
        MakeButton(c.id, c.label)->Bind(wxEVT_BUTTON, [this, op](wxCommandEvent &) { ChangeOperationFlag(op); });
    }
    MakeButton(kStep3SelectAll, "모두 선택")->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) {
        ToggleSelectAll(m_list, Button(kStep3SelectAll));
    });
    MakeButton(kStep3Restart, "초기 화면")->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { EndStep(2); });
    // Nothing is left to hand over here, because each choice went to the logic when its button was
    // pressed.
    MakeButton(kStep3Next, "다음")->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { EndStep(3); });

    // Two columns stand before the shared entry columns, which is why ShowRows takes 2 off: list
    // column 2 is entry column 0.
    std::vector<std::pair<std::string, int>> columns = {{"", 20}, {"중복 처리", 98}};
    for (const auto &c : EntryListColumns())
        columns.push_back(c);
    m_list = MakeList(this, kList, columns);
    m_list->GetList()->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent &event) { ShowDetail(event.GetIndex()); });
}

// Builds one side of the detail: a frame, the labels and an empty bordered text for each value,
// which SetField later finds by id. Rows are 23 pixels apart, so in a frame at y = 8 the third
// label row has y = 8 + 20 + 2 * 23 = 74.
void CImportStep3Dlg::MakeDetailFrame(const std::string &title, const wxPoint &at, const int (&ids)[19], int frameId,
                                      int interestsId)
{
    new wxStaticBox(this, frameId, wxString::FromUTF8(title), at, wxSize(455, 370));
    // Runs on across the rows: name takes index 0, group 1, mobile and office 2 and 3. The counts
    // in kFieldsPerLabel add up to 19, so it ends exactly at the end of ids; a larger sum would
    // read past the array.
    int field = 0;
    for (size_t row = 0; row < std::size(kLabels); ++row) {
        const int y = at.y + 20 + static_cast<int>(row) * 23;
        new wxStaticText(this, wxID_ANY, wxString::FromUTF8(kLabels[row]), wxPoint(at.x + 8, y + 2));
        const int count = kFieldsPerLabel[row];
        // A count of 0 marks the interests row, whose id is passed separately and uses up no place
        // in ids.
        if (count == 0) {
            new wxStaticText(this, interestsId, "",
                             wxPoint(at.x + 140, y + 2), wxSize(300, 18), wxST_NO_AUTORESIZE | wxBORDER_SIMPLE);
            continue;
        }
        // Two fields of 147 set 153 apart leave a gap of 6 and end at 153 + 147 = 300, level with
        // a single wide field.
        const int width = count == 1 ? 300 : 147;
        for (int k = 0; k < count; ++k)
            new wxStaticText(this, ids[field++], "", wxPoint(at.x + 140 + k * 153, y + 2), wxSize(width, 18),
                             wxST_NO_AUTORESIZE | wxBORDER_SIMPLE);
    }
}

void CImportStep3Dlg::OnShowStep()
{
    // Loaded anew at each showing, with no row ticked to begin with.
    m_rows = m_logic.List();
    ShowRows(std::vector<bool>(m_rows.size(), false));
    Button(kStep3SelectAll)->SetLabel(wxString::FromUTF8("모두 선택"));
    StartFirstNotice("기존 주소록에 이미 등록된 건들이 있습니다.\n중복되는 건들을 어떻게 처리할 지, 해당 건을 선택한 후 "
                     "'신규등록', '덮어쓰기', '제외시킴' 를 지정 해 주십시오.\n(초기 값은 '신규등록'으로 지정되어 있음)\n\n"
                     "참고) 이 화면에 표시한 리스트는 '성명'이나 전화번호(휴대폰, 사무실, 집)가 이미 등록하고 있는 주소록과 "
                     "일치하는 것들 입니다.");
}

void CImportStep3Dlg::LayoutStep()
{
    PlaceListAndButtons(m_list, 388, 428, 908,
                        {{kStep3Next, 70}, {kStep3Restart, 160}, {kStep3Exclude, 270}, {kStep3Overwrite, 351},
                         {kStep3New, 432}},
                        kStep3SelectAll);
}

void CImportStep3Dlg::ShowRows(const std::vector<bool> &ticks)
{
    m_list->ShowRows(m_rows.size(), [this](size_t row, int column) {
        // Cells are drawn later from m_rows as it then stands, so the row number is checked on
        // each call.
        if (row >= m_rows.size())
            return std::string();
        const Step3Row &r = m_rows[row];
        if (column == 0)
            return std::to_string(r.matched.llArNo);
        if (column == 1)
            return r.strChoice;
        return EntryRowCell(r.strBookName, r.strPath, r.entry, column - 2);
    });
    SetTicks(m_list, ticks);
}

void CImportStep3Dlg::SetField(int id, const std::string &text)
{
    // An id with no window is passed over. The escape doubles each "&", so that "R&D" shows as
    // written instead of losing the sign to a keyboard mnemonic.
    if (wxWindow *field = FindWindow(id))
        field->SetLabel(wxControl::EscapeMnemonics(wxString::FromUTF8(Spaced(text))));
}

void CImportStep3Dlg::ShowDetail(long row)
{
    // The index comes from a list event; a negative one or one past the rows leaves the detail as
    // it is.
    if (row < 0 || static_cast<size_t>(row) >= m_rows.size())
        return;
    const Step3Detail detail = m_logic.Detail(m_rows[static_cast<size_t>(row)]);
    // t: the imported row's texts or the matched entry's.
    auto fill = [this](const int (&ids)[19], int interestsId, int book, const std::string &path, const auto &t,
                       int birthdayType) {
        // The two sides hold their texts in differing types, so the lambda is generic and needs
        // only that t can be indexed by the field constants.
        auto text = [&t](int field) { return std::string(t[field]); };
        // Same order as the id arrays. The group value joins the book's name and the path, and the
        // birthday type is shown as its number.
        const std::string values[19] = {text(kName),        GetAgTypeName(book) + path, text(kMobile),   text(kOffice),
                                        text(kHome),        text(kFax),                 text(kCompany),  text(kTeam),
                                        text(kTitle),       text(kBusiness),            text(kZipCode),  text(kAddress),
                                        text(kEMail),       text(kMemo),                text(kBirthday), std::to_string(birthdayType),
                                        text(kRelatedName), text(kHowKnow),             text(kRecommender)};
        for (int i = 0; i < 19; ++i)
            SetField(ids[i], values[i]);
        // Interests stand outside the 19 values, as their field has its own id on each side.
        SetField(interestsId, text(kFavority));
    };
    if (detail.imported)
        fill(kImportedIds, kImportedInterests, detail.imported->nAgType, detail.imported->strAgPath,
             detail.imported->texts, detail.imported->nBirthdayType);
    if (detail.matched)
        fill(kMatchedIds, kMatchedInterests, detail.matched->m_nAgType, detail.strMatchedPath, detail.matched->texts,
             detail.matched->m_nBirthdayType);
}

// Applies one choice to the ticked rows. The logic works on m_rows and the ticks, and the redraw
// afterwards takes both as the call left them.
void CImportStep3Dlg::ChangeOperationFlag(int nOpFlag)
{
    std::vector<bool> ticks = Ticks(m_list);
    {
        const CStepWork work;
        m_logic.ChangeOperationFlag(nOpFlag, m_rows, ticks);
    }
    ShowRows(ticks);
    // The button's label follows the ticks: the flag is true when at least one row is still
    // ticked, and false for an empty list.
    SetSelectAllLabel(Button(kStep3SelectAll), std::find(ticks.begin(), ticks.end(), true) != ticks.end());
}
