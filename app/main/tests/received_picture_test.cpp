// A received picture message against the simulator: the picture the service
// keeps comes to the PC with the message and shows, pixel for pixel, wherever
// the program shows or saves a received picture: the conversation opened by
// the message popup's picture button and by the message history's picture
// mark, "PC에 저장" in the conversation, the history's 문자전달 into the
// compose panel, and the history's export.
#include "CMainSmsDeviceHost.h"
#include "CSmsDeviceDlg.h"
#include "list_row_layout.h"
#include "message_box_answerer.h"
#include "received_picture_checks.h"
#include "sms_log_row.h"

#include <cstdlib>
#include <optional>
#include <sys/stat.h>

namespace {

using namespace cid_popup_test;

constexpr char kText[] = "현장 사진 보냅니다";

class ReceivedPictureTest : public CidPopupTest {
protected:
    void SetUp() override
    {
        CidPopupTest::SetUp();
        if (HasFatalFailure())
            return;
        UsePopupClass(1);
        // Once the program has its picture readers.
        m_picture = SimulatorPicture();
        ASSERT_TRUE(m_picture.IsOk());
        // Its two halves are of strong colours no window has: what matches
        // it on the screen is the picture.
        const wxColour left = ImagePixel(m_picture, m_picture.GetWidth() / 4, m_picture.GetHeight() / 2);
        const wxColour right = ImagePixel(m_picture, m_picture.GetWidth() * 3 / 4, m_picture.GetHeight() / 2);
        ASSERT_EQ(left, wxColour(0xFF, 0x00, 0x99));
        ASSERT_EQ(right, wxColour(0x00, 0xCC, 0x00));
    }
    std::optional<wxPoint> PictureOnScreen(CSmsChatDlg &chat)
    {
        return cid_popup_test::PictureOnScreen(chat, m_picture);
    }
    static wxImage Load(const std::string &path)
    {
        wxImage image;
        image.LoadFile(wxString::FromUTF8(path));
        return image;
    }

    wxImage m_picture;
};

TEST_F(ReceivedPictureTest, ThePictureShowsAndIsSavedWhereverTheProgramShowsIt)
{
    const std::string id = Sim("message", {{"from", kPeer}, {"to", kLine}, {"text", kText}, {"picture", true}});
    ASSERT_TRUE(PumpUntil([&] {
        CCidDlg *popup = NativePopupOf(id);
        return popup && popup->IsShownOnScreen() && popup->IsButtonShown(IDC_CID_MMS);
    }));
    // The picture came to the PC with the message: a file of the user's own.
    const std::filesystem::path stored =
        std::filesystem::path(ReceivedPictureFolderOf(DefaultUserDataHome())) / "tellane/mms/picture.png";
    struct stat st {};
    ASSERT_EQ(::stat(stored.c_str(), &st), 0) << stored;
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(ReceivedPictureFolderOf(DefaultUserDataHome()).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(IsThePicture(Load(stored.string()), m_picture));

    // The popup's picture button opens the conversation, which shows it.
    Press(*NativePopupOf(id), IDC_CID_MMS);
    CSmsChatDlg *chat = ShownConversation();
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(PictureWidth(*chat), std::to_string(m_picture.GetWidth()));
    EXPECT_TRUE(PictureOnScreen(*chat).has_value()) << "the conversation does not show the picture";
    Shot(*chat, "received_picture_chat");

    // "PC에 저장" offers the picture's name and writes the picture.
    const std::filesystem::path saved = m_folder.Path() / "받은 사진.jpg";
    std::vector<std::string> offered;
    chat->SetPictureFileChooser([&](const std::string &name) {
        offered.push_back(name);
        return saved.string();
    });
    const std::string link = ChatEval(*chat, "(function(){var r=document.querySelector('.sms_item .save')"
                                             ".getBoundingClientRect();return Math.round(r.left+r.width/2)+','+"
                                             "Math.round(r.top+r.height/2);})()");
    const size_t comma = link.find(',');
    ASSERT_NE(comma, std::string::npos) << link;
    chat->Raise();
    SyncWithDisplay();
    ClickAt(chat->m_pHtmlView->ClientToScreen(wxPoint(std::atoi(link.c_str()), std::atoi(link.c_str() + comma + 1))));
    ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(saved); }, 30s));
    EXPECT_EQ(offered, std::vector<std::string>{"picture.png"});
    EXPECT_TRUE(IsThePicture(Load(saved.string()), m_picture));
    chat->Hide();

    // The message history's row carries the picture mark, which opens the
    // conversation with the picture too.
    const int nIndex = ShowSmsLogRowOf(*m_dlg, std::stoll(id));
    ASSERT_GE(nIndex, 0);
    CSmsLogViewDlg &view = FindSmsLogPage()->View();
    CQListPageDlg &list = view.List().Page();
    const wxRect area = list.RowArea(nIndex);
    const ListRowView &row = view.Rows().Row(nIndex);
    EXPECT_TRUE(row.bHasPictures);
    const ListRowLayout layout = LayoutListRow(row, area.width);
    ASSERT_GT(layout.pictures.w, 0);
    const auto rowPoint = [&](const RowRect &r) {
        return list.ClientToScreen(area.GetPosition() + wxPoint(r.x + r.w / 2, r.y + r.h / 2));
    };
    m_dlg->Raise();
    SyncWithDisplay();
    ClickAt(rowPoint(layout.pictures));
    chat = ShownConversation();
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(PictureWidth(*chat), std::to_string(m_picture.GetWidth()));
    EXPECT_TRUE(PictureOnScreen(*chat).has_value()) << "the conversation from the history does not show the picture";
    chat->Hide();

    // 문자전달 puts the message with its picture into the compose panel.
    m_dlg->Raise();
    SyncWithDisplay();
    ClickAt(rowPoint(layout.check));
    ASSERT_TRUE(PumpUntil([&] { return list.CheckedIndices() == std::vector<int>{nIndex}; }, 10s));
    wxWindow *forward = view.FindWindow(wxString::FromUTF8("문자전달"));
    ASSERT_NE(forward, nullptr);
    ClickOn(*forward);
    CSmsDeviceDlg *panel = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&] {
            panel = SmsDeviceOf(*m_dlg);
            return panel && panel->IsShown() && panel->AttachmentCount() == 1;
        },
        30s))
        << "attached: " << (panel ? panel->AttachmentCount() : -1);
    EXPECT_TRUE(IsThePicture(Load(panel->GetAttachmentPaths().front()), m_picture));
    Shot(*panel, "received_picture_forwarded");

    // The export names the message a multimedia one.
    std::vector<std::vector<std::string>> exported;
    view.SetChooseFile([&](const std::string &) { return (m_folder.Path() / "SmsLog.xlsx").string(); });
    view.SetWriteTable(
        [&](const std::filesystem::path &, const ExportTableRows &, const ExportRowProducer &rows, std::string *) {
            return rows([&](const std::vector<std::string> &r) {
                exported.push_back(r);
                return true;
            });
        });
    view.SetOpenFile([](const std::string &) {});
    MessageBoxAnswerer answer(wxID_NO);
    wxWindow *exportButton = view.FindWindow(wxString::FromUTF8("내보내기"));
    ASSERT_NE(exportButton, nullptr);
    m_dlg->Raise();
    SyncWithDisplay();
    ClickOn(*exportButton);
    ASSERT_TRUE(PumpUntil([&] { return !answer.boxes.empty(); }, 30s));
    std::vector<std::string> kinds;
    for (const std::vector<std::string> &r : exported)
        if (r.size() == 10 && r[8] == kText)
            kinds.push_back(r[9]);
    EXPECT_EQ(kinds, std::vector<std::string>{"MMS"});
}

} // namespace
