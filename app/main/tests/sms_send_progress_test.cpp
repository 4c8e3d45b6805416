// A message send through the facade with the main window: the message
// progress window shows for the send with its total and text, and ends and
// goes when the send is done.
#include "CSmsProgressDlg.h"
#include "CTellaneService.h"
#include "main_window_fixture.h"
#include "message_box_answerer.h"

#include <wx/eventfilter.h>

namespace {

using namespace main_window_test;

class SmsSendProgressTest : public MainWindowAutoLoginTest {};

// What a message progress window showed, as each showing began and ended.
struct Showing {
    bool shown;
    int total;
    int pos;
    std::string text;
};

class ProgressWatch final : public wxEventFilter {
public:
    explicit ProgressWatch(const CProgressDlg *mainProgress) : m_main(mainProgress) { wxEvtHandler::AddFilter(this); }
    ~ProgressWatch() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent &event) override
    {
        if (event.GetEventType() == wxEVT_SHOW)
            if (auto *dlg = dynamic_cast<CSmsProgressDlg *>(event.GetEventObject()); dlg && dlg != m_main)
                showings.push_back({static_cast<wxShowEvent &>(event).IsShown(), dlg->State().Total(),
                                    dlg->State().Pos(), dlg->Text()});
        return Event_Skip;
    }
    std::vector<Showing> showings;

private:
    const CProgressDlg *m_main;
};

int MessageProgressWindows(const CProgressDlg *mainProgress)
{
    int n = 0;
    for (wxWindow *w : wxTopLevelWindows)
        if (dynamic_cast<CProgressDlg *>(w) && w != mainProgress && !w->IsBeingDeleted())
            ++n;
    return n;
}

TEST_F(SmsSendProgressTest, SendShowsTheProgressWindowAndEndsIt)
{
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown(); }, 30s));
    CTellaneService &service = m_dlg->GetService();
    ASSERT_FALSE(service.GetUserPhoneList().m_listData.empty());
    const std::string caller = service.GetUserPhoneList().m_listData.front()->strHVPhone;
    const std::string reply = service.GetUserPhoneList().m_listData.front()->strUserPhone;
    std::vector<std::string> numbers;
    for (int i = 0; i < 40; ++i) // two batches
        numbers.push_back("0105555" + std::to_string(1000 + i));

    // The completion box is answered as it comes.
    MessageBoxAnswerer answer;
    ProgressWatch watch(m_dlg->ProgressWindow());
    int sent = -1;
    const int nRet = service.SmsSend().SmsSend(caller, "안녕하세요", numbers, reply, sent);

    EXPECT_EQ(nRet, 0);
    EXPECT_EQ(sent, 40);
    EXPECT_EQ(answer.boxes, std::vector<std::string>{"문자발송 요청을 완료하였습니다."});
    ASSERT_GE(watch.showings.size(), 2u);
    const Showing &first = watch.showings.front();
    EXPECT_TRUE(first.shown);
    EXPECT_EQ(first.total, 40);
    EXPECT_EQ(first.pos, 0);
    EXPECT_EQ(first.text, "SMS 발송 준비 중 ...");
    EXPECT_FALSE(watch.showings.back().shown);
    // A completed send forgets its window: it goes.
    EXPECT_TRUE(PumpUntil([&] { return MessageProgressWindows(m_dlg->ProgressWindow()) == 0; }, 10s));
}

} // namespace
