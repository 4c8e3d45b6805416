// The address-book page of a logged-in main window against the simulator:
// the books load into the tree with their counts, a group and an entry are
// added through the facade (the entry window's checks included), the search
// shows its result, and the page, the entry window and the group dialog
// are left as screenshots in the build folder. The export's file window on
// the folder of the data file leaves the engine's locks on the file.
#include "CAddressBlockDlg.h"
#include "CAddressGroupInputDlg.h"
#include "CAddressbookBackupDlg.h"
#include "CAddressbookExportDlg.h"
#include "CAddressInputDlg.h"
#include "CAddressbookViewDlg.h"
#include "CCtcAnnounceDlg.h"
#include "CCtcAnnounceThankyouDlg.h"
#include "CMainAddressbookHost.h"
#include "CMainDialPadHost.h"
#include "CPhoneDeviceDlg.h"
#include "CHoverButton.h"
#include "CMainAreaDlg.h"
#include "CProgramUserOptDlg.h"
#include "CTellaneService.h"
#include "FileWindowProbe.h"
#include "CallSettingsWindows.h"
#include "MainWindowIds.h"
#include "ProcessLocks.h"
#include "ScopedEnv.h"
#include "ScreenCapture.h"
#include "SpreadsheetReader.h"
#include "addressbook_labels.h"
#include "addressbook_menu_rules.h"
#include "addressbook_page_fixture.h"
#include "cid_popup_fixture.h"
#include "message_box_answerer.h"
#include "skin_names.h"
#include "skin_picture_probe.h"
#include "text_util.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

using namespace main_window_test;

class AddressbookPageTest : public AddressbookPageFixture {
protected:
    // Seeds the shared book on the simulator; its reload (the book menu's
    // 새로고침) fetches the entries and has the page show them.
    void SeedSharedBook(int nCount)
    {
        Json::Value seed(Json::objectValue);
        seed["user"] = hvsim::kDemoUser;
        seed["count"] = nCount;
        ASSERT_EQ(m_admin.Admin("seed-addresses", seed).status, 200);
        m_dlg->GetService().Addressbook().Tellane_ReGetAddress(2);
        const std::string label = "공유주소록 (" + std::to_string(nCount) + ")";
        ASSERT_TRUE(PumpUntil([&] { return RootLabel(2) == label; }, 30s)) << RootLabel(2);
    }

    // The backup or restore chosen from its button's menu on the address
    // book's tab and confirmed by a real click on "확인"; true once its box
    // has been answered and the confirmation is gone.
    bool RunBackupRoad(int nMenuId, const MessageBoxAnswerer &answerer)
    {
        m_dlg->MainArea()->ShowTab(MAINTAB_ADDRESSBOOK);
        wxCommandEvent pick(wxEVT_MENU, nMenuId);
        pick.SetEventObject(m_page);
        m_page->ProcessWindowEvent(pick);
        wxWeakRef<CAddressbookBackupDlg> confirm;
        for (wxWindow *w : wxTopLevelWindows)
            if (auto *dlg = dynamic_cast<CAddressbookBackupDlg *>(w))
                confirm = dlg;
        if (!confirm || !PumpUntil([&] { return confirm->IsShownOnScreen(); }))
            return false;
        ClickOn(*confirm->FindWindow(CAddressbookBackupDlg::IDC_BTN_OK));
        return PumpUntil([&] { return !answerer.boxes.empty() && !confirm; }, 60s);
    }

    static size_t Occurrences(const std::string &text, const std::string &what)
    {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
};

// The toolkit's smallest size for the widget of a window: what it needs to
// show its text whole.
wxSize ToolkitMinimumSize(wxWindow &window)
{
    using PreferredFn = void (*)(void *widget, int *minimum, int *natural);
    static const auto width = reinterpret_cast<PreferredFn>(::dlsym(RTLD_DEFAULT, "gtk_widget_get_preferred_width"));
    static const auto height = reinterpret_cast<PreferredFn>(::dlsym(RTLD_DEFAULT, "gtk_widget_get_preferred_height"));
    wxSize minimum;
    int natural = 0;
    if (width && height && window.GetHandle()) {
        width(window.GetHandle(), &minimum.x, &natural);
        height(window.GetHandle(), &minimum.y, &natural);
    }
    return minimum;
}

TEST_F(AddressbookPageTest, TheEntryWindowsGroupPostalAndCalendarControlsStandInTheirPlacesWhole)
{
    Tree().OpenAddressInputDlg_Add(nullptr, 1, 0, "", "", "", "");
    ASSERT_EQ(Tree().InputDlgCount(), 1u);
    CAddressInputDlg &entry = *Tree().InputDlgs().front();
    ASSERT_TRUE(PumpUntil([&] { return entry.IsShownOnScreen(); }, 20s));
    const struct {
        int id;
        const char *text;
        wxRect place;
    } controls[] = {{CAddressInputDlg::IDC_RADIO_SOLAR, "양력", {249, 402, 42, 19}},
                    {CAddressInputDlg::IDC_RADIO_LUNAR, "음력", {295, 402, 42, 19}}};
    for (const auto &c : controls) {
        wxWindow *control = entry.FindWindow(c.id);
        ASSERT_NE(control, nullptr) << c.id;
        EXPECT_EQ(control->GetLabel().utf8_string(), c.text);
        EXPECT_EQ(control->GetRect(), c.place) << c.text;
        // No more than its place: the text is not cut and does not spill.
        const wxSize minimum = ToolkitMinimumSize(*control);
        EXPECT_LE(minimum.x, c.place.width) << c.text;
        EXPECT_LE(minimum.y, c.place.height) << c.text;
        EXPECT_GT(minimum.y, 0) << c.text;
    }
    Shot(entry, "addressbook_entry_controls");

    // The buttons are their pictures, at their places.
    const struct {
        int id;
        const char *text;
        unsigned picture;
        wxRect place;
    } buttons[] = {{CAddressInputDlg::IDC_BTN_GROUP, "변경", IDB_ADDRINPUT_BTN_GROUP, {338, 71, 40, 17}},
                   {CAddressInputDlg::IDC_BTN_POSTAL, "우편번호 찾기", IDB_ADDRINPUT_BTN_POSTAL, {177, 302, 110, 19}},
                   {CAddressInputDlg::IDC_BTN_OK, "등록", IDB_ADDRINPUT_BTN_ADD, {109, 547, 86, 26}},
                   {CAddressInputDlg::IDC_BTN_CANCEL, "취소", IDB_ADDRINPUT_BTN_CANCEL, {203, 547, 86, 26}}};
    for (const auto &b : buttons) {
        auto *button = dynamic_cast<CHoverButton *>(entry.FindWindow(b.id));
        ASSERT_NE(button, nullptr) << b.id;
        EXPECT_EQ(button->GetLabel().utf8_string(), b.text);
        EXPECT_EQ(button->GetRect(), b.place) << b.id;
        EXPECT_EQ(button->GetBitmapName(), FindSkin(b.picture)->name) << b.id;
        EXPECT_TRUE(PumpUntil([&] { return SkinPictureShare(button->GetScreenPosition(), b.picture) > 0.95; }))
            << b.id << " " << SkinPictureShare(button->GetScreenPosition(), b.picture);
    }
    // A new entry has no numbers to block yet: no block buttons, no marks.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(entry.FindWindow(CAddressInputDlg::IDC_BTN_BLOCK_MOBILE + i)->IsShown()) << i;
        EXPECT_FALSE(entry.IsBlockMarkShown(static_cast<size_t>(i))) << i;
    }
    // The body picture shows where no control stands: the title band's
    // top, the white form between the numbers and the company, the purple
    // below the buttons.
    const wxImage body = LoadSkinBitmap(IDB_ADDRINPUT_BACKGROUND).ConvertToImage();
    ASSERT_EQ(body.GetSize(), wxSize(400, 595));
    const wxRect bare[] = {{20, 0, 360, 10}, {20, 214, 360, 16}};
    ExpectScreenShowsPicture(entry.ClientToScreen(wxPoint(0, 0)), body, bare, 20s, &entry);
    const auto screenShows = [](const wxPoint &at, const wxColour &colour) {
        return PumpUntil([&] {
            const wxImage pixel = CaptureScreen(wxRect(at, wxSize(1, 1)));
            return pixel.IsOk() && ImagePixel(pixel, 0, 0) == colour;
        }, 20s);
    };
    EXPECT_TRUE(screenShows(entry.ClientToScreen(wxPoint(200, 585)), wxColour(0x60, 0x37, 0xB6)));
    // The name's and the numbers' labels lie on their light brush right of
    // their text, the others on the form's white.
    const struct {
        const char *text;
        wxColour brush;
    } labels[] = {{"성명", wxColour(0xEB, 0xEE, 0xEF)}, {"그룹", wxColour(0xEB, 0xEE, 0xEF)},
                  {"팩스", wxColour(0xEB, 0xEE, 0xEF)}, {"회사명", *wxWHITE}, {"관심사", *wxWHITE}};
    for (const auto &l : labels) {
        wxWindow *found = nullptr;
        for (wxWindow *child : entry.GetChildren())
            if (dynamic_cast<wxStaticText *>(child) && child->GetLabel() == wxString::FromUTF8(l.text))
                found = child;
        ASSERT_NE(found, nullptr) << l.text;
        const wxRect r = found->GetScreenRect();
        EXPECT_TRUE(screenShows(wxPoint(r.GetRight() - 2, r.y + r.height / 2), l.brush)) << l.text;
    }

    entry.Hide();
}

TEST_F(AddressbookPageTest, BooksLoadEditGoesThroughTheFacadeAndSearchFindsIt)
{
    SeedSharedBook(30);
    ASSERT_EQ(RootLabel(2), "공유주소록 (30)");
    EXPECT_EQ(RootLabel(1), "개인주소록 (0)");

    // A personal group named in place.
    CAddressbookTreeModel &model = Tree().Model();
    model.Select(model.Root(1));
    Tree().Editor().AddressGroup_Add();
    ASSERT_TRUE(Tree().IsEditingLabel());
    Tree().LabelEditor()->SetValue(wxString::FromUTF8("거래처"));
    Tree().EndLabelEditNow(true);
    AbTreeNode *group = model.Root(1)->children.empty() ? nullptr : model.Root(1)->children.back().get();
    ASSERT_NE(group, nullptr);
    EXPECT_GT(group->data.m_llItemNo, 0);
    EXPECT_EQ(group->strLabel, "거래처 (0)");

    // An entry through its window: refused without a number, then saved.
    Tree().OpenAddressInputDlg_Add(group, 1, group->data.m_llItemNo, "", "", "", "");
    ASSERT_EQ(Tree().InputDlgCount(), 1u);
    CAddressInputDlg &entry = *Tree().InputDlgs().front();
    entry.Field(CAddressInputDlg::IDC_EDIT_NAME)->SetValue(wxString::FromUTF8("  김영수 "));
    entry.Field(CAddressInputDlg::IDC_EDIT_MOBILE)->SetValue("010-5555-6666");
    entry.Field(CAddressInputDlg::IDC_EDIT_MEMO)->SetValue(wxString::FromUTF8("첫 줄\n둘째, \"줄\""));
    Shot(entry, "addressbook_entry_window");
    entry.OnBnClicked_btnOK();
    EXPECT_FALSE(entry.IsShown());
    EXPECT_EQ(group->strLabel, "거래처 (1)");
    EXPECT_EQ(RootLabel(1), "개인주소록 (1)");
    CAddressTbDataList stored;
    ASSERT_EQ(m_dlg->GetDB().Address_GetList(1, group->data.m_llItemNo, stored), 0);
    ASSERT_EQ(stored.GetCount(), 1);
    EXPECT_EQ(stored.m_listData.front()->m_strArName, "김영수");
    EXPECT_EQ(stored.m_listData.front()->m_strMobilePhone, "01055556666");
    EXPECT_EQ(stored.m_listData.front()->m_nPhonePriority, 1);
    Shot(*m_dlg, "addressbook_page");

    // Blocked on one of the user's lines: the entry's window marks that
    // number, and only it.
    Json::Value block(Json::objectValue);
    block["user"] = hvsim::kDemoUser;
    block["line"] = "0212345678";
    block["number"] = "01055556666";
    ASSERT_EQ(m_admin.Admin("block-number", block).status, 200);
    Tree().OpenAddressInputDlg_Mod(group, 1, stored.m_listData.front()->m_llArNo);
    ASSERT_GE(Tree().InputDlgCount(), 1u);
    CAddressInputDlg &shown = *Tree().InputDlgs().back();
    // An entry's window saves as a change: its OK shows that picture.
    auto *modify = dynamic_cast<CHoverButton *>(shown.FindWindow(CAddressInputDlg::IDC_BTN_OK));
    ASSERT_NE(modify, nullptr);
    EXPECT_EQ(modify->GetBitmapName(), FindSkin(IDB_ADDRINPUT_BTN_MODIFY)->name);
    EXPECT_TRUE(shown.IsBlockMarkShown(0));
    for (size_t i = 1; i < 4; ++i)
        EXPECT_FALSE(shown.IsBlockMarkShown(i)) << i;
    shown.Hide();

    // The search rebuilds the tree with the matching part only.
    m_page->SearchEdit()->SetValue(wxString::FromUTF8("김영수"));
    m_page->OnSearch();
    EXPECT_EQ(model.Mode(), 2);
    EXPECT_EQ(RootLabel(1), "개인주소록 (1)");
    EXPECT_EQ(RootLabel(2), "공유주소록 (0)");
    // Looking up an entry outside the result returns to the normal tree.
    CAddressTbDataList shared;
    ASSERT_EQ(m_dlg->GetDB().Address_GetList(2, 0, shared), 0);
    ASSERT_FALSE(shared.IsEmpty());
    EXPECT_NE(m_page->AddressTree_FindItem(2, 2, shared.m_listData.front()->m_llArNo), nullptr);
    EXPECT_EQ(model.Mode(), 1);
    EXPECT_TRUE(m_page->SearchEdit()->IsEmpty());

    addressbook_ui::CAddressGroupInputDlg groups(m_dlg, m_page->Host());
    groups.m_bShowPersonal = 1;
    groups.m_bShowShared = 1;
    groups.FillTree();
    EXPECT_GE(groups.Tree()->GetCount(), 3u); // two books and the new group
    groups.Show();
    Shot(groups, "addressbook_group_dialog");
    groups.Hide();
}

TEST_F(AddressbookPageTest, ExportWindowWritesTheChosenBookAndAsksOnlyOnSuccess)
{
    SeedSharedBook(3);
    ASSERT_EQ(RootLabel(2), "공유주소록 (3)");

    m_page->ShowExportWindow();
    CAddressbookExportDlg *exportDlg = m_page->ExportDlg();
    ASSERT_NE(exportDlg, nullptr);
    EXPECT_EQ(exportDlg->ChosenBook(), 1);
    exportDlg->ChooseBook(2);
    // Its own size on screen, whatever the dialog's style makes of it.
    EXPECT_EQ(exportDlg->GetClientSize(), wxSize(286, 102));
    Shot(*exportDlg, "addressbook_export_window");

    std::string strSuggested, strAsked, strNotice, strOpened;
    std::string strPath = ProgramFolder() + "shared.xlsx";
    exportDlg->m_chooseFile = [&](const std::string &name) {
        strSuggested = name;
        return strPath;
    };
    exportDlg->m_askYesNo = [&](const std::string &text) {
        strAsked = text;
        return true;
    };
    exportDlg->m_notice = [&](const std::string &text) { strNotice = text; };
    exportDlg->m_openFile = [&](const std::string &path) { strOpened = path; };

    exportDlg->OnBnClicked_btnExport();
    EXPECT_FALSE(exportDlg->IsShown());
    EXPECT_EQ(strSuggested.rfind("HV 누리벨 Plus - 공유주소록(", 0), 0u) << strSuggested;
    EXPECT_EQ(strAsked.rfind("공유주소록를 내보내기 완료하였습니다.", 0), 0u) << strAsked;
    EXPECT_EQ(strOpened, strPath);
    const SpreadsheetRows read = ReadSpreadsheet(strPath);
    ASSERT_TRUE(read.Ok()) << read.strError;
    EXPECT_EQ(read.rows.size(), 4u);
    EXPECT_EQ(read.rows[0][0], "성명");

    // A file that cannot be written is reported as such, never as done.
    strAsked.clear();
    strPath = "/nonexistent-folder/shared.xlsx";
    m_page->ShowExportWindow();
    exportDlg->OnBnClicked_btnExport();
    EXPECT_TRUE(strAsked.empty());
    EXPECT_EQ(strNotice, "공유주소록을 내보내지 못했습니다.\n\n'shared.xlsx' 파일을 저장할 폴더에 파일을 만들 수 "
                         "없습니다.\n폴더가 있는지, 파일을 쓸 수 있는 폴더인지 확인해 주십시오.");
}

// Each row of the tree shows its picture of the address book's strip left
// of its text: a book's root its root folder, a group its book's closed
// folder, an entry the kind of its preferred number.
TEST_F(AddressbookPageTest, EachTreeRowShowsItsPictureFromTheBooksStrip)
{
    SeedSharedBook(2);
    AbTreeNode *shared = Tree().Model().Root(2);
    ASSERT_NE(shared, nullptr);
    Tree().Model().SetExpanded(shared, true);
    Tree().Refresh();
    std::vector<const AbTreeNode *> rows;
    for (int nAgType = 1; nAgType <= 3; ++nAgType)
        if (const AbTreeNode *root = Tree().Model().Root(nAgType))
            rows.push_back(root);
    for (const auto &child : shared->children)
        rows.push_back(child.get());
    ASSERT_GE(rows.size(), 4u);
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const AbTreeNode *row) { return row->IsEntry(); }));

    const wxImage strip = LoadSkinBitmap(IDB_ADDRBOOK_TREE_IMAGES).ConvertToImage();
    ASSERT_EQ(strip.GetSize(), wxSize(AbImage::kCount * kAddrbookTreeImageWidth, 16));
    for (const AbTreeNode *row : rows) {
        SCOPED_TRACE(row->strLabel);
        const wxRect text = Tree().TextRect(row);
        ASSERT_FALSE(text.IsEmpty());
        // The picture stands 18 px left of the text, a pixel below the row's
        // top; the strip's see-through pixels show the tree's white.
        wxImage picture = strip.GetSubImage(wxRect(row->nImage * kAddrbookTreeImageWidth, 0, kAddrbookTreeImageWidth, 16));
        ASSERT_TRUE(picture.HasMask());
        picture.Replace(picture.GetMaskRed(), picture.GetMaskGreen(), picture.GetMaskBlue(), 255, 255, 255);
        const wxRect whole[] = {{0, 0, kAddrbookTreeImageWidth, 16}};
        ExpectScreenShowsPicture(Tree().ClientToScreen(wxPoint(text.x - 18, text.y + 1)), picture, whole,
                                 std::chrono::seconds(20), m_dlg);
    }
    SaveWindowScreenshot(Tree().GetScreenRect(), TestOutputFolder() + "/addressbook_tree_pictures.png");
}

// The text as the tree draws it (its font, black on white), for comparing
// two labels by what the user sees.
wxImage DrawnLabel(wxWindow &tree, const std::string &label)
{
    wxBitmap bitmap(640, 32);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(tree.GetFont());
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText(wxString::FromUTF8(label), 2, 4);
    }
    return bitmap.ConvertToImage();
}

bool SameImage(const wxImage &a, const wxImage &b)
{
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

// Another program of the company adds an entry whose name holds an override
// left open: the tree shows the name turned as the name asks, and the
// number after it in its own order, not turned with it.
TEST_F(AddressbookPageTest, ANameThatTurnsItsTextLeavesTheNumberAfterItInOrder)
{
    const std::string rlo = "\xE2\x80\xAE";
    const std::string name = "사진" + rlo + "gpj.exe";
    Json::Value change(Json::objectValue);
    change["user"] = hvsim::kDemoUser;
    change["mode"] = 0;
    change["name"] = name;
    change["mobile"] = "01077772360";
    ASSERT_EQ(m_admin.Admin("change-address", change).status, 200);
    AbTreeNode *row = nullptr;
    const std::function<AbTreeNode *(AbTreeNode *)> find = [&](AbTreeNode *node) -> AbTreeNode * {
        if (node->IsEntry() && node->data.m_strItemName == name)
            return node;
        for (const auto &child : node->children)
            if (AbTreeNode *found = find(child.get()))
                return found;
        return nullptr;
    };
    ASSERT_TRUE(PumpUntil([&] {
        AbTreeNode *root = Tree().Model().Root(2);
        return root && (row = find(root)) != nullptr;
    }, 30s));
    for (AbTreeNode *p = row->pParent; p; p = p->pParent)
        Tree().Model().SetExpanded(p, true);
    Tree().Refresh();

    const std::string seen = "사진exe.jpg, 010-7777-2360";
    EXPECT_TRUE(SameImage(DrawnLabel(Tree(), row->strLabel), DrawnLabel(Tree(), seen)));
    // The name and number joined as they are would turn the number too.
    EXPECT_FALSE(SameImage(DrawnLabel(Tree(), name + ", 010-7777-2360"), DrawnLabel(Tree(), seen)));
    Shot(*m_dlg, "addressbook_tree_turned_name");
}

// The entry window's group field shows the path of an entry's group with
// each group's name isolated: a name that leaves a right-to-left override
// open turns neither the "/" nor the group named after it.
TEST_F(AddressbookPageTest, TheEntryWindowsGroupPathKeepsTheGroupsAfterATurnedName)
{
    const std::string fsi = "\xE2\x81\xA8", pdi = "\xE2\x81\xA9";
    const std::string turned = "사진\xE2\x80\xAEgpj.exe";
    CAddressbookTreeModel &model = Tree().Model();
    AbTreeNode *parent = model.Root(1);
    for (const std::string &name : {turned, std::string("영업")}) {
        model.Select(parent);
        Tree().Editor().AddressGroup_Add();
        ASSERT_TRUE(Tree().IsEditingLabel());
        Tree().LabelEditor()->SetValue(wxString::FromUTF8(name));
        Tree().EndLabelEditNow(true);
        ASSERT_FALSE(parent->children.empty());
        parent = parent->children.back().get();
        ASSERT_EQ(parent->data.m_strItemName, name);
    }
    Tree().OpenAddressInputDlg_Add(parent, 1, parent->data.m_llItemNo, "", "", "", "");
    ASSERT_EQ(Tree().InputDlgCount(), 1u);
    CAddressInputDlg &entry = *Tree().InputDlgs().front();
    ASSERT_TRUE(PumpUntil([&] { return entry.IsShownOnScreen(); }, 20s));
    EXPECT_EQ(entry.Field(CAddressInputDlg::IDC_EDIT_GROUP)->GetValue().utf8_string(),
              "/" + fsi + turned + pdi + "/영업");
    // The stored groups and the path the facade gives stay as typed.
    EXPECT_EQ(m_dlg->GetService().Addressbook().GetAddressGroupPath(1, parent->data.m_llItemNo),
              "/" + turned + "/영업");
    Shot(entry, "addressbook_entry_turned_group_path");
}

// The export window is its body picture with the title, over the violet,
// and its two picture buttons at their boxes; the user's real click on
// each does its command: export asks for the file, cancel hides.
TEST_F(AddressbookPageTest, ExportWindowShowsItsPicturesAndItsButtonsAnswerClicks)
{
    m_page->ShowExportWindow();
    CAddressbookExportDlg *exportDlg = m_page->ExportDlg();
    ASSERT_NE(exportDlg, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return exportDlg->IsShownOnScreen(); }));
    const wxImage body = LoadSkinBitmap(IDB_ADDREXPORT_BACKGROUND).ConvertToImage();
    ASSERT_TRUE(body.IsOk());
    ASSERT_EQ(body.GetSize(), wxSize(286, 102));
    // The title band and the frame of the white ground, where no control
    // stands over the body.
    const wxRect bare[] = {{0, 0, 286, 43}, {0, 43, 57, 23}, {0, 87, 286, 15}, {237, 60, 49, 27}};
    ExpectScreenShowsPicture(exportDlg->ClientToScreen(wxPoint(0, 0)), body, bare);

    struct ButtonCase {
        const char *name;
        CHoverButton &button;
        unsigned picture;
        wxRect place;
    };
    const ButtonCase buttons[] = {
        {"export", exportDlg->ExportButton(), IDB_ADDREXPORT_BTN_EXPORT, wxRect(80, 66, 61, 21)},
        {"cancel", exportDlg->CancelButton(), IDB_ADDREXPORT_BTN_CANCEL, wxRect(146, 66, 61, 21)},
    };
    for (const ButtonCase &c : buttons) {
        EXPECT_EQ(c.button.GetBitmapName(), FindSkin(c.picture)->name) << c.name;
        EXPECT_EQ(c.button.GetRect(), c.place) << c.name;
        const wxPoint at = c.button.GetScreenPosition();
        EXPECT_TRUE(PumpUntil([&] { return SkinPictureShare(at, c.picture) > 0.95; }))
            << c.name << " " << SkinPictureShare(at, c.picture);
    }
    Shot(*exportDlg, "addressbook_export_pictures");

    // Export: the file is asked for; a cancelled choice hides the window.
    std::string strSuggested;
    exportDlg->m_chooseFile = [&](const std::string &name) {
        strSuggested = name;
        return std::string();
    };
    ClickPictureButton(exportDlg->ExportButton());
    EXPECT_TRUE(PumpUntil([&] { return !strSuggested.empty(); })) << "export asks for the file";
    EXPECT_EQ(strSuggested.rfind("HV 누리벨 Plus - 개인주소록(", 0), 0u) << strSuggested;
    EXPECT_TRUE(PumpUntil([&] { return !exportDlg->IsShown(); }));

    // Cancel hides the window and asks for nothing.
    strSuggested.clear();
    m_page->ShowExportWindow();
    ASSERT_TRUE(PumpUntil([&] { return exportDlg->IsShownOnScreen(); }));
    ClickPictureButton(exportDlg->CancelButton());
    EXPECT_TRUE(PumpUntil([&] { return !exportDlg->IsShown(); }));
    EXPECT_TRUE(strSuggested.empty()) << strSuggested;
}

// The file windows open on the program folder, as for a user who keeps the
// exported files beside the program.
class FileWindowOnProgramFolderTest : public AddressbookPageFixture {
protected:
    ScopedEnv m_documents{"XDG_DOCUMENTS_DIR", ProgramFolder()};
};

// The export's file window on the folder of the data file lists it without
// opening the data file or its shared-memory file: the engine's locks on
// both, which any close of a descriptor of the file in the process would
// drop, are still held once the window has listed the folder and is closed.
TEST_F(FileWindowOnProgramFolderTest, TheExportsFileWindowLeavesTheDataFilesLocks)
{
    const std::string data = ProgramFolder() + "Halvick.dat";
    ASSERT_TRUE(process_locks::HoldsLockFrom(data, process_locks::kEngineSharedLockStart));
    ASSERT_TRUE(process_locks::HoldsLockFrom(data + "-shm", process_locks::kEngineShmInUseLockStart));

    m_page->ShowExportWindow();
    CAddressbookExportDlg *exportDlg = m_page->ExportDlg();
    ASSERT_NE(exportDlg, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return exportDlg->IsShownOnScreen(); }));
    FileWindowUser closer(TestOutputFolder() + "/addressbook_export_file_window.png", WXK_ESCAPE);
    ClickPictureButton(exportDlg->ExportButton());
    // A cancelled choice hides the export window.
    ASSERT_TRUE(PumpUntil([&] { return closer.bListed && !exportDlg->IsShown(); }, 60s)) << closer.bListed;

    EXPECT_TRUE(process_locks::HoldsLockFrom(data, process_locks::kEngineSharedLockStart))
        << "the data file's lock is gone";
    EXPECT_TRUE(process_locks::HoldsLockFrom(data + "-shm", process_locks::kEngineShmInUseLockStart))
        << "the shared-memory file's lock is gone";
}

// The entry window's four block buttons are their pictures beside the
// numbers, and a blocked number's mark is its picture left of the field.
// A real click on each button opens the block settings of that number; a
// save there moves the marks.
TEST_F(AddressbookPageTest, TheEntryWindowsBlockButtonsOpenTheirNumbersAndTheMarksFollowTheBlocks)
{
    std::vector<std::string> messages;
    SetCallSettingsMessageHook([&](const std::string &text) { messages.push_back(text); });
    struct HookReset {
        ~HookReset() { SetCallSettingsMessageHook(nullptr); }
    } hookReset;

    CAddressTbData stored;
    stored.m_nAgType = 1;
    stored.m_strArName = "차단 확인";
    stored.m_strMobilePhone = "01055556666";
    stored.m_strOfficePhone = "0231112222";
    stored.m_strHomePhone = "0319998888";
    stored.m_strFaxPhone = "0232223333";
    int nResult = 0;
    ASSERT_EQ(m_dlg->GetService().Addressbook().AddrMng_Address_Add(&stored, &nResult), 0);
    for (const char *number : {"01055556666", "0319998888"}) {
        Json::Value block(Json::objectValue);
        block["user"] = hvsim::kDemoUser;
        block["line"] = "0212345678";
        block["number"] = number;
        ASSERT_EQ(m_admin.Admin("block-number", block).status, 200) << number;
    }
    Tree().OpenAddressInputDlg_Mod(nullptr, 1, stored.m_llArNo);
    ASSERT_EQ(Tree().InputDlgCount(), 1u);
    CAddressInputDlg &entry = *Tree().InputDlgs().front();
    ASSERT_TRUE(PumpUntil([&] { return entry.IsShownOnScreen(); }, 20s));
    // The screen is read with the window in front: the main window may come
    // forward again as the login's last work ends.
    auto shows = [&](const wxPoint &at, unsigned picture, const std::function<bool(double)> &enough) {
        return PumpUntil([&] {
            entry.Raise();
            return enough(SkinPictureShare(at, picture));
        });
    };
    // Whether the screen shows the mark of the row at y as it should: the
    // picture when the number is blocked, the body picture where it is not.
    const wxImage body = LoadSkinBitmap(IDB_ADDRINPUT_BACKGROUND).ConvertToImage();
    auto markOnScreen = [&](int y, bool bBlocked) {
        if (bBlocked)
            return shows(entry.ClientToScreen(wxPoint(99, y)), IDB_ADDRINPUT_MARK_BLOCK,
                         [&](double share) { return share > 0.95; });
        const wxRect place(99, y, 15, 15);
        const wxImage expected = body.GetSubImage(place);
        return PumpUntil([&] {
            entry.Raise();
            const wxImage shown = CaptureScreen(wxRect(entry.ClientToScreen(place.GetPosition()), place.GetSize()));
            return shown.IsOk() && shown.GetSize() == expected.GetSize() &&
                   std::equal(shown.GetData(), shown.GetData() + 15 * 15 * 3, expected.GetData());
        });
    };
    struct NumberRow {
        const char *name;
        int y;
        const char *number;
        bool bBlocked;
        // The block settings saved from the window the click opens: every
        // line checked, every line unchecked, or left alone.
        std::optional<bool> blockAll;
    };
    const NumberRow rows[] = {{"mobile", 124, "01055556666", true, false},
                              {"office", 146, "0231112222", false, true},
                              {"home", 169, "0319998888", true, std::nullopt},
                              {"fax", 192, "0232223333", false, std::nullopt}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        const NumberRow &row = rows[i];
        const int nOffset = static_cast<int>(i);
        auto *button = dynamic_cast<CHoverButton *>(entry.FindWindow(CAddressInputDlg::IDC_BTN_BLOCK_MOBILE + nOffset));
        ASSERT_NE(button, nullptr) << row.name;
        EXPECT_TRUE(button->IsShown()) << row.name;
        EXPECT_EQ(button->GetLabel().utf8_string(), "통화/문자 수신차단");
        EXPECT_EQ(button->GetRect(), wxRect(288, row.y, 94, 19)) << row.name;
        EXPECT_EQ(button->GetBitmapName(), FindSkin(IDB_ADDRINPUT_BTN_BLOCK)->name) << row.name;
        EXPECT_TRUE(shows(button->GetScreenPosition(), IDB_ADDRINPUT_BTN_BLOCK, [](double share) { return share > 0.95; }))
            << row.name << " " << SkinPictureShare(button->GetScreenPosition(), IDB_ADDRINPUT_BTN_BLOCK);
        wxWindow *mark = entry.FindWindow(CAddressInputDlg::IDC_MARK_BLOCK_MOBILE + nOffset);
        ASSERT_NE(mark, nullptr) << row.name;
        EXPECT_EQ(mark->GetRect(), wxRect(99, row.y, 15, 15)) << row.name;
        EXPECT_EQ(entry.IsBlockMarkShown(i), row.bBlocked) << row.name;
        EXPECT_TRUE(markOnScreen(row.y, row.bBlocked)) << row.name;
    }
    entry.Raise();
    Shot(entry, "addressbook_entry_block_marks");

    for (size_t i = 0; i < std::size(rows); ++i) {
        const NumberRow &row = rows[i];
        SCOPED_TRACE(row.name);
        entry.Raise();
        auto *button = dynamic_cast<CHoverButton *>(
            entry.FindWindow(CAddressInputDlg::IDC_BTN_BLOCK_MOBILE + static_cast<int>(i)));
        ClickPictureButton(*button);
        ASSERT_TRUE(PumpUntil([&] {
            return m_dlg->AddressBlockWindow() && m_dlg->AddressBlockWindow()->Number() == row.number &&
                   m_dlg->AddressBlockWindow()->IsShown();
        }));
        CAddressBlockDlg &block = *m_dlg->AddressBlockWindow();
        if (!row.blockAll) {
            block.Hide();
            continue;
        }
        block.CheckAll(*row.blockAll);
        block.OnBnClickedSave();
        EXPECT_FALSE(block.IsShown());
        EXPECT_EQ(entry.IsBlockMarkShown(i), *row.blockAll);
        EXPECT_TRUE(markOnScreen(row.y, *row.blockAll));
    }
    EXPECT_EQ(messages, (std::vector<std::string>{"차단 해제 요청을 성공하였습니다.", "차단 설정 요청을 성공하였습니다."}));
    // The rows left alone keep their marks.
    EXPECT_TRUE(entry.IsBlockMarkShown(2));
    EXPECT_FALSE(entry.IsBlockMarkShown(3));
    entry.Raise();
    Shot(entry, "addressbook_entry_block_marks_changed");
    entry.Hide();
}

// An entry's 전화걸기 names the line chosen in the dial pad and calls from it.
TEST_F(AddressbookPageTest, AnEntrysCallNamesAndGoesOutFromTheDialPadsLine)
{
    CAddressTbData record = AddPersonalEntry("홍길동", "01012345678");
    record.m_nPhonePriority = 1; // the mobile number, as the entry window keeps it
    CPhoneDeviceDlg *pad = DialPadOf(*m_dlg);
    ASSERT_NE(pad, nullptr);
    const std::string line = pad->GetCallerPhone();
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(CMainAddressbookHost(*m_dlg).CallerPhone(), line);

    CAddressbookTreeModel &model = Tree().Model();
    AbTreeNode *entry = model.InsertAddressItem(model.Root(1), record);
    ASSERT_NE(entry, nullptr);
    const auto items = BuildTreeMenu({&entry->data, model.Mode(), false, CMainAddressbookHost(*m_dlg).CallerPhone()});
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front().strText, FormatPhoneNumber(line) + " 번에서 전화걸기");

    model.Select(entry);
    MessageBoxAnswerer answerer(MessageBoxAnswerer::Answer::Click);
    m_page->View().OnTreeCommand(AbCmd::kCall);
    EXPECT_EQ(answerer.boxes, std::vector<std::string>{});
    EXPECT_TRUE(PumpUntil([] {
        return cid_popup_test::ShownWindow<CCtcAnnounceDlg>() || cid_popup_test::ShownWindow<CCtcAnnounceThankyouDlg>();
    })) << "the service took the call from the line";
}

// The personal backup from the export button's menu and its restore from
// the import button's menu, each confirmed by a real click on "확인" and
// its completion box answered by a real click: the confirmation is gone,
// and real clicks on the main window's buttons reach their windows.
TEST_F(AddressbookPageTest, PersonalBackupAndRestoreLeaveTheMainWindowsButtonsWorking)
{
    AddPersonalEntry("홍길동", "01012345678");
    struct Road {
        int nMenuId;
        const char *strDone;
        int nTab;
    };
    const Road roads[] = {
        {CAddressbookMngDlg::ID_MENU_EXPORT_CLOUD, "개인 주소록 백업을 완료하였습니다.", MAINTAB_CALLLOG},
        {CAddressbookMngDlg::ID_MENU_IMPORT_CLOUD, "개인 주소록 복원을 완료하였습니다.", MAINTAB_SMSLOG},
    };
    CMainAreaDlg &area = *m_dlg->MainArea();
    for (const Road &road : roads) {
        SCOPED_TRACE(road.strDone);
        MessageBoxAnswerer answerer(MessageBoxAnswerer::Answer::Click);
        ASSERT_TRUE(RunBackupRoad(road.nMenuId, answerer));
        EXPECT_EQ(answerer.boxes, std::vector<std::string>{road.strDone});

        // The options window opens, and closes by its own close button.
        const size_t nOptionsClicks = Occurrences(LogText(), "CHalvickDlg::OnBnClicked_btnOptions()");
        ClickOn(*m_dlg->FindWindow(IDC_BTN_OPTIONS));
        ASSERT_TRUE(PumpUntil([&] {
            return Occurrences(LogText(), "CHalvickDlg::OnBnClicked_btnOptions()") > nOptionsClicks &&
                   m_dlg->ProgramUserOptWindow() && m_dlg->ProgramUserOptWindow()->IsShownOnScreen();
        }));
        CProgramUserOptDlg *options = m_dlg->ProgramUserOptWindow();
        ClickOn(*options->FindWindow(CProgramUserOptDlg::IDC_CANCEL));
        ASSERT_TRUE(PumpUntil([&] { return !options->IsShown(); }));

        ClickOn(*area.FindWindow(IDC_MAINAREA_TAB_FIRST + *MainTabIndex(road.nTab)));
        EXPECT_TRUE(PumpUntil([&] { return area.CurrentTab() == road.nTab; }));
    }
    EXPECT_EQ(RootLabel(1), "개인주소록 (1)");
}

// A backup the service took but could not store (its request failed at
// the service) is told with the codes of that failure; only a book the
// service refused as too large is told the limit of its size.
TEST_F(AddressbookPageTest, ABackupTheServiceFailedToStoreIsNotBlamedOnTheBooksSize)
{
    AddPersonalEntry("홍길동", "01012345678");
    Json::Value fault(Json::objectValue);
    fault["user"] = hvsim::kDemoUser;
    fault["method"] = "AddressRemoteBackup";
    fault["status"] = 503;
    ASSERT_EQ(m_admin.Admin("fail-calls", fault).status, 200);
    MessageBoxAnswerer answerer(MessageBoxAnswerer::Answer::Click);
    answerer.onBox = ShotOfBoxOver(*m_dlg, TestOutputFolder() + "/personal_backup_not_stored.png");
    ASSERT_TRUE(RunBackupRoad(CAddressbookMngDlg::ID_MENU_EXPORT_CLOUD, answerer));
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].rfind("개인 주소록 백업을 실패하였습니다.\n오류 코드: -", 0), 0u) << answerer.boxes[0];
    EXPECT_EQ(answerer.boxes[0].find("10000건"), std::string::npos) << answerer.boxes[0];
}

} // namespace
