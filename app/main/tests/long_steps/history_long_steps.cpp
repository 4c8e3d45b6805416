// The long steps of the histories at the largest histories the program
// keeps: the call and message exports to a workbook, the deletes by period
// and the downloads of a whole history.
#include "long_step.h"

#include "CCallLogService.h"
#include "CDateDeleteDlg.h"
#include "CHalvickDlg.h"
#include "CHoverButton.h"
#include "CMainAreaDlg.h"
#include "CTellaneService.h"
#include "DemoSeed.h"
#include "MainAreaTabs.h"
#include "ModalWindows.h"
#include "SeedTexts.h"
#include "local_rows.h"
#include "step_floors.h"
#include "step_roads.h"

#include <wx/datetime.h>
#include <wx/defs.h>
#include <wx/toplevel.h>

#include <cstdlib>
#include <fstream>

namespace long_steps {

namespace {

using namespace std::chrono_literals;

constexpr int kHistoryRows = kLargestHistory;
// The service's history at its largest, the messages each of 2,000 bytes.
void SeedServiceHistory(IStepWorld &world, int nCalls, int nMessages)
{
    Json::Value seed(Json::objectValue);
    seed["calls"] = nCalls;
    seed["messages"] = nMessages;
    seed["long"] = true;
    world.Admin("seed-history", seed);
}

// Today's rows of a history deleted by period, from the first day the
// window offers: 기간삭제 on the page, 삭제 in its window, 예 to its question.
LongStep PeriodDeleteStep(const std::string &name, std::size_t nBytes, int nTabCode,
                          std::function<void(IStepWorld &)> seed, const std::string &strDone)
{
    auto answers = std::make_shared<std::unique_ptr<CStepAnswers>>();
    LongStep step;
    step.name = name;
    step.nBytesCarried = nBytes;
    step.prepare = std::move(seed);
    step.start = [=](IStepWorld &world) {
        *answers = std::make_unique<CStepAnswers>("long_step_" + name + "_file_window.png", wxID_YES);
        ClickOnTab(world, nTabCode, "기간삭제");
        CDateDeleteDlg *window = nullptr;
        world.PumpUntil(
            [&] {
                for (wxWindow *top : wxTopLevelWindows)
                    if (auto *found = dynamic_cast<CDateDeleteDlg *>(top); found && found->IsShownOnScreen())
                        window = found;
                return window != nullptr;
            },
            20s);
        Require(window != nullptr, "no delete-by-period window");
        PeriodDeleteFilter filter = window->Filter();
        filter.strFromDay = "2020-01-01";
        window->SetFilter(filter);
        CHoverButton *button =
            ShownButton(window, [](CHoverButton &b) { return b.GetId() == CDateDeleteDlg::ID_BTN_DELETE; });
        Require(button != nullptr, "no delete button");
        ClickButton(*button);
    };
    step.ended = [=](IStepWorld &) { return *answers && (*answers)->Answered(strDone); };
    return step;
}

// A history downloaded again from the service: 새로고침 on its page, 예 to
// its question. The page refuses a refresh within three seconds of the
// program's start or of the last one: it is opened before the service is
// seeded, and clicked once three seconds have gone since at the latest (the
// wait is the preparation's, not the step's).
LongStep RefreshStep(const std::string &name, std::size_t nBytes, int nTabCode, int nCalls, int nMessages,
                     const std::string &table)
{
    auto answers = std::make_shared<std::unique_ptr<CStepAnswers>>();
    auto opened = std::make_shared<std::chrono::steady_clock::time_point>();
    LongStep step;
    step.name = name;
    step.nBytesCarried = nBytes;
    step.bShowsWork = true;
    step.prepare = [=](IStepWorld &world) {
        world.Main().MainArea()->ShowTab(nTabCode);
        *opened = std::chrono::steady_clock::now();
        SeedServiceHistory(world, nCalls, nMessages);
        // The PC holds the history already, as the first login downloaded
        // it: the refresh replaces every row of it.
        const std::unique_ptr<CLocalRows> rows = LocalRowsOf(world);
        SeedStoredCalls(*rows, nCalls);
        SeedStoredMessages(*rows, nMessages);
        world.PumpUntil([&] { return std::chrono::steady_clock::now() - *opened > 3500ms; }, 10s);
    };
    step.start = [=](IStepWorld &world) {
        *answers = std::make_unique<CStepAnswers>("long_step_" + name + "_file_window.png", wxID_YES);
        ClickOnTab(world, nTabCode, "새로고침");
    };
    step.ended = [=](IStepWorld &world) {
        const bool bRefused = *answers && ((*answers)->Answered("통화내역 '새로고침'을 잠시 후에") ||
                                           (*answers)->Answered("문자내역 '새로고침'을 잠시 후에"));
        Require(!bRefused, "the page refused the refresh");
        const bool bCalls = table == "CallLog";
        return *answers && !InsideNestedLoop() && CountRows(world, table) >= std::max(nCalls, nMessages) &&
               !HoldsRow(world, table, bCalls ? "nCallLogNo" : "nSmsLogNo",
                         bCalls ? kFirstStoredCallNo : kFirstStoredMessageNo);
    };
    return step;
}

} // namespace

std::vector<LongStep> HistorySteps()
{
    // The workbook written: a call's row is about 200 bytes; a message's
    // 2,000 code-page bytes are about 3,000 in UTF-8, and its row 3,200.
    constexpr std::size_t kCallsFile = std::size_t(kHistoryRows) * 200;
    constexpr std::size_t kMessagesFile = std::size_t(kHistoryRows) * 3200;
    std::vector<LongStep> steps;
    steps.push_back(ExportStep(
        "CallLogExport", kCallsFile, MAINTAB_CALLLOG,
        [](IStepWorld &world) { SeedStoredCalls(*LocalRowsOf(world), kHistoryRows); }, "통화내역을 내보내기 완료하였습니다.",
        "통화내역"));
    steps.push_back(ExportStep(
        "SmsLogExport", kMessagesFile, MAINTAB_SMSLOG,
        [](IStepWorld &world) { SeedStoredMessages(*LocalRowsOf(world), kHistoryRows); }, "문자내역을 내보내기 완료하였습니다.",
        "문자내역"));
    steps.push_back(PeriodDeleteStep(
        "CallLogPeriodDelete", std::size_t(kHistoryRows) * 2000, MAINTAB_CALLLOG,
        [](IStepWorld &world) {
            SeedServiceHistory(world, kHistoryRows, 0);
            world.Main().GetService().CallLog().Download_CallLogAll(1);
            WaitForTextIndexes(world);
        },
        "30000건의 통화 내역이 삭제되었습니다."));
    steps.push_back(PeriodDeleteStep(
        "SmsLogPeriodDelete", std::size_t(kHistoryRows) * 1000, MAINTAB_SMSLOG,
        [](IStepWorld &world) {
            SeedServiceHistory(world, 0, kHistoryRows);
            world.Main().GetService().CallLog().Download_SmsLogAll(1);
            WaitForTextIndexes(world);
        },
        "30000건의 문자 내역이 삭제되었습니다."));
    // The data the refreshes carry is the service's answer, counted as the
    // service sent it (the table's own count of each step's answers).
    steps.push_back(RefreshStep("CallLogRefresh", 0, MAINTAB_CALLLOG, kHistoryRows, 0, "CallLog"));
    steps.back().floor = [](IStepWorld &world) { return CallRefreshFloor(world, kHistoryRows); };
    steps.push_back(RefreshStep("SmsLogRefresh", 0, MAINTAB_SMSLOG, 0, kHistoryRows, "SmsLog"));
    steps.back().floor = [](IStepWorld &world) { return SmsRefreshFloor(world, kHistoryRows); };
    return steps;
}

} // namespace long_steps
