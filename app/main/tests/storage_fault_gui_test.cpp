// The data file cannot be written, or the disk is full: the program says so
// in Korean, naming the file, in a notice that stays above the main window
// until the user closes it, goes on with what it has, and once the fault
// ends stores every call and message the service holds. The faults come
// through a file layer of the database engine that fails writes on demand,
// so that the cases run wherever the suite runs; where this machine lets the
// test mount a small file system or mark the file immutable, the same roads
// are played on the real thing too.
#include "CCidManagerDlg.h"
#include "CMessageBox.h"
#include "CWriteFaultNoticeDlg.h"
#include "MainWindowIds.h"
#include "ModalWindows.h"
#include "WriteFaultVfs.h"
#include "db_write_fault.h"
#include "main_window_process_fixture.h"
#include "window_stacking_check.h"

#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>
#include <iostream>
#include <memory>

#include <fcntl.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/mount.h>

namespace {

using namespace main_window_test;

constexpr int kSeededCalls = 20000;
constexpr int kSeededMessages = 5000;
// Minutes of the scheduler a disk stays full: fewer than twenty, so that the
// automatic backup's minute does not come among them.
constexpr int kMinutesFull = 15;

// "[text] [text] " for a failure's message.
std::string Bracketed(const std::vector<std::string> &texts)
{
    std::string all;
    for (const std::string &text : texts)
        all += "[" + text + "] ";
    return all;
}

// Ends each message box shown, after keeping its text and a screenshot of it.
class BoxWatcher {
public:
    explicit BoxWatcher(std::string shotPrefix) : m_prefix(std::move(shotPrefix))
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent &) { Look(); });
        m_timer.Start(50);
    }
    ~BoxWatcher() { m_timer.Stop(); }
    const std::vector<std::string> &Boxes() const { return m_boxes; }
    std::string All() const { return Bracketed(m_boxes); }

private:
    void Look()
    {
        auto *box = dynamic_cast<CMessageBox *>(InnermostModalWindow());
        if (!box) {
            m_ticksShown = 0;
            return;
        }
        if (box == m_clicked.get())
            return;
        // A few ticks on the screen first, so that the shot shows it drawn.
        wxWindow *ok = box->FindWindow(wxID_OK);
        if (!box->IsShownOnScreen() || !ok || !ok->IsShownOnScreen() || ++m_ticksShown < 4)
            return;
        m_ticksShown = 0;
        m_boxes.push_back(box->GetMessage().utf8_string());
        const std::string name = m_prefix + "_" + std::to_string(m_boxes.size());
        box->Raise();
        SyncWithDisplay();
        EXPECT_TRUE(SaveWindowScreenshot(box->GetScreenRect(), TestOutputFolder() + "/" + name + ".png")) << name;
        // Answered as the user answers it: a click on its button.
        m_clicked = box;
        const wxRect r = ok->GetScreenRect();
        wxUIActionSimulator sim;
        sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
        sim.MouseClick();
    }

    std::string m_prefix;
    std::vector<std::string> m_boxes;
    int m_ticksShown = 0;
    wxWeakRef<wxDialog> m_clicked;
    wxTimer m_timer;
};

// The notices of failed writes that are open (one at most).
std::vector<CWriteFaultNoticeDlg *> OpenNotices()
{
    std::vector<CWriteFaultNoticeDlg *> open;
    for (wxWindow *w : wxTopLevelWindows)
        if (auto *notice = dynamic_cast<CWriteFaultNoticeDlg *>(w); notice && !notice->IsBeingDeleted())
            open.push_back(notice);
    return open;
}

CWriteFaultNoticeDlg *OpenNotice()
{
    const std::vector<CWriteFaultNoticeDlg *> open = OpenNotices();
    return open.empty() ? nullptr : open.front();
}

// Keeps each text the notice of a failed write shows (a new notice, or a new
// text in the one open), and how many were ever open at once.
class NoticeWatcher {
public:
    explicit NoticeWatcher(wxWeakRef<CHalvickDlg> &dlg) : m_dlg(dlg)
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent &) { Look(); });
        m_timer.Start(50);
    }
    ~NoticeWatcher() { m_timer.Stop(); }
    const std::vector<std::string> &Notices() const { return m_notices; }
    std::string All() const { return Bracketed(m_notices); }
    size_t MostOpenAtOnce() const { return m_nMostOpen; }
    // When the first notice showed.
    std::chrono::steady_clock::time_point FirstShown() const { return m_firstShown; }
    // A screenshot of the notice as the user sees it: over the main window
    // when that is shown.
    void Shot(const std::string &name)
    {
        CWriteFaultNoticeDlg *notice = OpenNotice();
        ASSERT_TRUE(notice && notice->IsShownOnScreen()) << name;
        notice->Refresh();
        notice->Update();
        SyncWithDisplay();
        wxRect seen = notice->GetScreenRect();
        if (m_dlg && m_dlg->IsShownOnScreen())
            seen.Union(m_dlg->GetScreenRect());
        EXPECT_TRUE(SaveWindowScreenshot(seen, TestOutputFolder() + "/" + name + ".png")) << name;
    }
    // The first notice that holds `part` is shot as soon as it shows.
    void ShootWhenShown(std::string part, std::string name)
    {
        m_shootPart = std::move(part);
        m_shootName = std::move(name);
    }
    bool TookShot() const { return m_bShot; }
    bool OwnerReadyWhenShown() const { return m_bOwnerReadyWhenShown; }
    // The notices that hold `part`.
    std::vector<std::string> With(const std::string &part) const
    {
        std::vector<std::string> found;
        for (const std::string &notice : m_notices)
            if (notice.find(part) != std::string::npos)
                found.push_back(notice);
        return found;
    }

private:
    void Look()
    {
        m_nMostOpen = std::max(m_nMostOpen, OpenNotices().size());
        CWriteFaultNoticeDlg *notice = OpenNotice();
        const bool shown = notice && notice->IsShownOnScreen();
        if (shown && (!m_wasShown || notice->Text() != m_lastText)) {
            if (m_notices.empty())
                m_firstShown = std::chrono::steady_clock::now();
            m_lastText = notice->Text();
            m_notices.push_back(m_lastText);
            if (!m_bShot && m_nTicksToShot == 0 && !m_shootPart.empty() &&
                m_lastText.find(m_shootPart) != std::string::npos) {
                // Whether the user can see it: the loading's windows gone,
                // the main window up.
                m_bOwnerReadyWhenShown = m_dlg && m_dlg->IsShownOnScreen() && !m_dlg->GetService().IsSessionLoading();
                // A few ticks on the screen first, so that the shot shows it drawn.
                m_nTicksToShot = 4;
            }
        }
        m_wasShown = shown;
        if (m_nTicksToShot > 0 && --m_nTicksToShot == 0 && shown) {
            m_bShot = true;
            Shot(m_shootName);
        }
    }

    wxWeakRef<CHalvickDlg> &m_dlg;
    std::vector<std::string> m_notices;
    std::string m_lastText;
    bool m_wasShown = false;
    size_t m_nMostOpen = 0;
    std::chrono::steady_clock::time_point m_firstShown{};
    std::string m_shootPart;
    std::string m_shootName;
    int m_nTicksToShot = 0;
    bool m_bShot = false;
    bool m_bOwnerReadyWhenShown = false;
    wxTimer m_timer;
};

class StorageFaultTest : public MainWindowSimProcessTest {
protected:
    void SetUp() override
    {
        MainWindowSimProcessTest::SetUp();
        m_vfs = std::make_unique<test_support::WriteFaultVfs>(ProgramFolder());
        ASSERT_TRUE(m_vfs->Registered());
    }
    void TearDown() override
    {
        MainWindowSimProcessTest::TearDown();
        m_vfs.reset();
    }
    std::string DataFile() const { return ProgramFolder() + "Halvick.dat"; }
    // The program is logged in and its loading has ended (the main window
    // shows); the daily log may be silent, so the window tells.
    bool LoggedInAndLoaded()
    {
        return m_dlg && m_dlg->IsLogined() && m_dlg->IsShown() && !m_dlg->GetService().IsSessionLoading();
    }
    std::string Call(const std::string &from)
    {
        Json::Value body(Json::objectValue);
        body["from"] = from;
        body["to"] = "07045671001";
        return AdminOk("call", body)["id"].asString();
    }
    std::string Message(const std::string &from, const std::string &text)
    {
        Json::Value body(Json::objectValue);
        body["from"] = from;
        body["to"] = "07045671001";
        body["text"] = text;
        return AdminOk("message", body)["id"].asString();
    }
    bool Stored(const char *table, const char *column, const std::string &id)
    {
        int n = 0;
        m_dlg->GetDB().GetCount_ByQuery(std::string("SELECT COUNT(*) FROM ") + table + " WHERE " + column + " = ?",
                                        {std::stoll(id)}, &n);
        return n == 1;
    }
    int LogLinesWith(const std::string &text)
    {
        const std::string log = LogText();
        int n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    }
    std::string NoticeText()
    {
        CWriteFaultNoticeDlg *notice = OpenNotice();
        return notice ? notice->Text() : std::string();
    }
    // The scheduler's minute, handled as the program's timer has it handled,
    // with what it queued: the test's minutes come faster than the clock's.
    void SchedulerMinute()
    {
        wxTimer minute(m_dlg.get(), TIMER_SCHEDUER_UINT_1MINUTE);
        wxTimerEvent tick(minute);
        m_dlg->GetEventHandler()->ProcessEvent(tick);
        wxTheApp->ProcessPendingEvents();
    }
    // The notice stands above the main window on the display after the main
    // window came to the front again (일반모드, as the tray's menu does it),
    // stays past the time a toast would have ended it, and goes on a click
    // on its 확인.
    void ExpectTheNoticeStaysAboveUntilClosed(NoticeWatcher &notices, const std::string &shot)
    {
        CWriteFaultNoticeDlg *notice = OpenNotice();
        ASSERT_NE(notice, nullptr) << "the notice went by itself";
        m_dlg->OnMenu_NormalMode();
        EXPECT_TRUE(PumpUntil([&] { return m_dlg->IsShownOnScreen() && notice->IsShownOnScreen(); }, 30s));
        EXPECT_TRUE(PumpUntil(
            [&] {
                SyncWithDisplay();
                return StackedAbove(*notice, *m_dlg);
            },
            30s))
            << "the main window covers the notice";
        // The toast went after twenty seconds; the notice waits for the user.
        const auto toastTime = notices.FirstShown() + 25s;
        EXPECT_FALSE(
            PumpUntil([&] { return OpenNotice() == nullptr || !notice->IsShownOnScreen(); },
                      std::chrono::duration_cast<std::chrono::milliseconds>(std::max(
                          toastTime - std::chrono::steady_clock::now(), std::chrono::steady_clock::duration::zero()))))
            << "the notice went by itself";
        ASSERT_EQ(OpenNotice(), notice);
        EXPECT_TRUE(StackedAbove(*notice, *m_dlg)) << "the main window covers the notice";
        // It took no keys from where the user types.
        wxWindow *focus = wxWindow::FindFocus();
        EXPECT_TRUE(focus == nullptr || wxGetTopLevelParent(focus) != notice) << "the notice took the keyboard";
        EXPECT_EQ(notices.MostOpenAtOnce(), 1u) << notices.All();

        // Caller popups that came later may stand over it, as over every
        // other window: brought forward as the user would.
        notice->Raise();
        SyncWithDisplay();
        notices.Shot(shot);
        wxWindow *ok = notice->FindWindow(wxID_OK);
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(PumpUntil([&] { return ok->IsShownOnScreen(); }, 30s));
        const wxRect r = ok->GetScreenRect();
        wxUIActionSimulator sim;
        sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
        sim.MouseClick();
        EXPECT_TRUE(PumpUntil([&] { return OpenNotice() == nullptr; }, 30s)) << "확인 did not close the notice";
    }
    // The last call of a burst has ended and its last message has been
    // read: every event before them has been handled.
    bool PopupsShowing(const std::string &callId, const std::string &messageId)
    {
        const std::string log = LogText();
        return log.find("OnEvent_Tellane_CallTerminate() sDBID=" + callId + ",") != std::string::npos &&
               log.find("llSmsLogNo=" + messageId + ",") != std::string::npos;
    }
    // Whether the call's caller popup is up (a call is stored first, then
    // its popup shows).
    bool PopupOf(const std::string &id)
    {
        CCidManagerCore &core = m_dlg->CidManager()->Core();
        for (int i = 0; i < core.GetCount(); ++i)
            if (core.GetData(i).llLogNo == std::stoll(id))
                return true;
        CCidHtmlPopups &html = core.HtmlPopups();
        for (int i = 0; i < html.GetCount(); ++i)
            if (html.GetData(i).llLogNo == std::stoll(id))
                return true;
        return false;
    }
    // Ends the program as the user would and waits until it is gone.
    void EndProgram() { EndMainWindow(m_dlg); }

    std::unique_ptr<test_support::WriteFaultVfs> m_vfs;
};

// ---- a data file that cannot be written -------------------------------------

class UnwritableAtStartTest : public StorageFaultTest {
protected:
    // The start refuses the file: the box, then the program ends without
    // logging in (a saved login is waiting for it).
    void ExpectRefusedStart(const std::string &shot)
    {
        BoxWatcher boxes(shot);
        const int nLoginsBefore = m_sim.LogLinesWith("call Login ");
        StartProgram();
        ASSERT_TRUE(PumpUntil([&] { return !m_dlg; }, 60s)) << "the program did not end";
        ASSERT_EQ(boxes.Boxes().size(), 1u) << boxes.All();
        EXPECT_EQ(boxes.Boxes()[0],
                  "데이터 파일 연결에 실패 했습니다.\n\n데이터 파일에 쓸 수 없습니다.\n파일과 폴더의 쓰기 권한을 "
                  "확인해 주세요.\n(" +
                      DataFile() + ")");
        EXPECT_EQ(m_sim.LogLinesWith("call Login "), nLoginsBefore) << "it logged in";
    }
};

TEST_F(UnwritableAtStartTest, AFileThatOpensButTakesNoWriteEndsTheStartWithTheReason)
{
    // One run that stores its login, as the user's first day.
    StartProgram();
    ASSERT_TRUE(PumpUntil([&] { return LoggedInAndLoaded() && FirstLoginMarked(); }, 60s));
    EndProgram();
    ASSERT_EQ(m_sim.LogLinesWith("call Login "), 1);

    m_vfs->OpenReadOnly(true);
    ExpectRefusedStart("storage_unwritable_start");
}

// The same with the file marked immutable, as `chattr +i` does (root writes
// through the file's mode, not through this mark).
TEST_F(UnwritableAtStartTest, AnImmutableFileEndsTheStartWithTheReason)
{
    const int fd = ::open(DataFile().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    int flags = 0;
    const bool marked = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                        (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    const int why = errno;
    if (!marked) {
        ::close(fd);
        GTEST_SKIP() << "this file system or user cannot mark a file immutable: " << std::strerror(why);
    }
    struct Unmark {
        int fd;
        ~Unmark()
        {
            int f = 0;
            if (::ioctl(fd, FS_IOC_GETFLAGS, &f) == 0) {
                f &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &f);
            }
            ::close(fd);
        }
    } unmark{fd};
    ExpectRefusedStart("storage_immutable_start");
}

// ---- writes that fail later in the run ----------------------------------------

TEST_F(StorageFaultTest, AWriteRefusedLaterIsToldOnceAndWhatItLostIsStoredOnceWritesWork)
{
    NoticeWatcher notices(m_dlg);
    StartProgram();
    ASSERT_TRUE(PumpUntil([&] { return LoggedInAndLoaded() && FirstLoginMarked(); }, 60s));
    const auto told = [&] { return static_cast<size_t>(LogLinesWith("CHalvickDlg::ShowWriteFaultNotice() ")); };
    ASSERT_EQ(told(), 0u);

    struct Case {
        int code;
        const char *told;
    };
    const Case cases[] = {
        {SQLITE_FULL, "디스크 공간이 부족하여 데이터 파일에 저장하지 못했습니다.\n디스크 공간을 확보해 주세요."},
        {SQLITE_READONLY, "데이터 파일에 쓸 수 없어 저장하지 못했습니다.\n파일과 폴더의 쓰기 권한을 확인해 주세요."},
        {SQLITE_IOERR_WRITE, "데이터 파일에 쓰는 중 디스크 오류가 발생하여 저장하지 못했습니다."},
    };
    int n = 0;
    for (const Case &c : cases) {
        ++n;
        const size_t toldBefore = told();
        m_vfs->FailWrites(c.code);
        // A burst while the file takes no write: one notice for it all, in
        // the one window the earlier cause's notice left open.
        std::vector<std::string> calls, messages;
        for (int i = 0; i < 3; ++i) {
            calls.push_back(Call("0105555" + std::to_string(1000 + n * 10 + i)));
            messages.push_back(
                Message("0106666" + std::to_string(1000 + n * 10 + i), "저장 확인 " + std::to_string(i)));
        }
        // Every event of the burst is handled: its popup is up.
        ASSERT_TRUE(PumpUntil([&] { return told() > toldBefore && PopupsShowing(calls.back(), messages.back()); }, 30s))
            << c.code;
        EXPECT_EQ(told(), toldBefore + 1) << c.code;
        const std::string text = NoticeText();
        EXPECT_NE(text.find(c.told), std::string::npos) << text;
        EXPECT_NE(text.find("(" + DataFile() + ")"), std::string::npos) << text;
        EXPECT_FALSE(Stored("CallLog", "nCallLogNo", calls.back()));
        EXPECT_TRUE(m_dlg->IsShown());
        EXPECT_EQ(OpenNotices().size(), 1u);
        notices.Shot("storage_write_refused_notice_" + std::to_string(n));

        // The fault ends; the next call's write works, and what the fault
        // lost is read again from the service.
        m_vfs->Disarm();
        const std::string after = Call("0107777" + std::to_string(1000 + n));
        ASSERT_TRUE(PumpUntil(
            [&] {
                for (const std::string &id : calls)
                    if (!Stored("CallLog", "nCallLogNo", id))
                        return false;
                for (const std::string &id : messages)
                    if (!Stored("SmsLog", "nSmsLogNo", id))
                        return false;
                return Stored("CallLog", "nCallLogNo", after);
            },
            60s))
            << c.code << " " << m_dlg->GetService().Gaps().Describe();
        EXPECT_TRUE(PumpUntil([&] { return m_dlg->GetService().Gaps().Empty(); }, 30s))
            << m_dlg->GetService().Gaps().Describe();
        EXPECT_FALSE(m_dlg->GetService().OwesAfterWriteFault());
        EXPECT_EQ(told(), toldBefore + 1);
    }
    EXPECT_EQ(notices.Notices().size(), std::size(cases)) << notices.All();
    Shot(*m_dlg, "storage_write_refused_healed");
    ExpectTheNoticeStaysAboveUntilClosed(notices, "storage_write_refused_notice_over_main");
}

// ---- a full disk ------------------------------------------------------------

class FullDiskTest : public StorageFaultTest {
protected:
    void SeedSimulator() override
    {
        Json::Value history(Json::objectValue);
        history["calls"] = kSeededCalls;
        history["messages"] = kSeededMessages;
        AdminOk("seed-history", history);
    }
    std::string DiskFullNotice() const
    {
        return "디스크 공간이 부족하여 데이터 파일에 저장하지 못했습니다.\n디스크 공간을 확보해 "
               "주세요. 확보되면 서버의 내역을 다시 불러옵니다.\n(" +
               DataFile() + ")";
    }
    // The program logged in on a disk that takes none of the histories, and
    // the disk's notice up once the loading has ended.
    void LogInOnAFullDisk(NoticeWatcher &notices, const std::function<void()> &fill, const std::string &shot)
    {
        notices.ShootWhenShown(DiskFullNotice(), shot + "_notice");
        StartProgram();
        fill();
        ASSERT_TRUE(PumpUntil([&] { return LoggedInAndLoaded() && notices.TookShot(); }, 120s)) << notices.All();
        EXPECT_EQ(notices.With("디스크 공간").size(), 1u) << notices.All();
        EXPECT_TRUE(notices.OwnerReadyWhenShown()) << "told under the loading's windows";
        EXPECT_LT(Rows("CallLog"), kSeededCalls);
        EXPECT_TRUE(m_dlg->GetService().OwesAfterWriteFault());
    }
    // The login on a disk that takes none of the histories, then the space
    // back: every call and message ends up stored.
    void PlayTheLoginOnAFullDisk(const std::function<void()> &fill, const std::function<void()> &freeSpace,
                                 const std::string &shot)
    {
        NoticeWatcher notices(m_dlg);
        LogInOnAFullDisk(notices, fill, shot);
        if (HasFatalFailure())
            return;
        EXPECT_FALSE(FirstLoginMarked());
        EXPECT_TRUE(m_dlg->GetService().OwesAfterWriteFault());
        Shot(*m_dlg, shot + "_main");

        freeSpace();
        // The next write that works (here a call's) brings the rest; the
        // scheduler's minute would, too.
        Call("01088880001");
        ASSERT_TRUE(PumpUntil([&] { return FirstLoginMarked(); }, 200s))
            << m_dlg->GetService().Gaps().Describe() << " calls=" << Rows("CallLog") << " messages=" << Rows("SmsLog");
        EXPECT_EQ(Rows("CallLog"), kSeededCalls + 1);
        EXPECT_EQ(Rows("SmsLog"), kSeededMessages);
        EXPECT_TRUE(m_dlg->GetService().Gaps().Empty()) << m_dlg->GetService().Gaps().Describe();
        EXPECT_EQ(notices.MostOpenAtOnce(), 1u) << notices.All();
    }
};

TEST_F(FullDiskTest, TheHistoriesAFullDiskRefusedAreStoredOnceThereIsSpace)
{
    // Once the database is open and up to date, the disk takes nothing more.
    PlayTheLoginOnAFullDisk([&] { m_vfs->FailWrites(SQLITE_FULL); }, [&] { m_vfs->Disarm(); }, "storage_full_disk");
}

// The program folder on a small file system with little free: the daily log
// leaves the space to the data, and the data comes once space is freed.
class SmallFileSystemTest : public FullDiskTest {
protected:
    void SetUp() override
    {
        if (::mount("tmpfs", m_folder.Path().c_str(), "tmpfs", 0, "size=64m,mode=0700") != 0)
            GTEST_SKIP() << "no tmpfs mount here: " << std::strerror(errno);
        m_mounted = true;
        FullDiskTest::SetUp();
    }
    void TearDown() override
    {
        if (!m_mounted)
            return;
        FullDiskTest::TearDown();
        ::umount2(m_folder.Path().c_str(), MNT_DETACH);
    }
    // Fills the file system up to `leave` bytes free (to the last page for 0).
    void Fill(uint64_t leave)
    {
        const std::optional<uint64_t> free = CDailyLog::FreeBytesOf(ProgramFolder());
        ASSERT_TRUE(free.has_value());
        ASSERT_GT(*free, leave);
        std::ofstream filler(Filler(), std::ios::binary | std::ios::app);
        const std::string block(64 * 1024, 'x');
        for (uint64_t left = *free - leave; left > 0 && filler;) {
            const size_t n = static_cast<size_t>(std::min<uint64_t>(left, block.size()));
            filler.write(block.data(), static_cast<std::streamsize>(n));
            left -= n;
        }
    }
    // Gives `bytes` of the filler back to the file system.
    void Free(uint64_t bytes)
    {
        const uintmax_t size = std::filesystem::file_size(Filler());
        std::filesystem::resize_file(Filler(), size > bytes ? size - bytes : 0);
    }
    std::filesystem::path Filler() const { return m_folder.Path() / "filler"; }

    bool m_mounted = false;
};

TEST_F(SmallFileSystemTest, TheLogLeavesTheSpaceToTheDataAndTheDataComesOnceSpaceIsFreed)
{
    const auto logBytes = [&] {
        uint64_t bytes = 0;
        for (const auto &entry : std::filesystem::directory_iterator(m_folder.Path() / "Log"))
            bytes += entry.file_size();
        return bytes;
    };
    // The lines the daily log wrote after the first `from` bytes of its
    // files, each line's stamp ("[hh:mm:ss mmm] ") as milliseconds of the day.
    const auto stampsAfter = [&](uint64_t from) {
        std::vector<long> stamps;
        std::string text;
        for (const auto &entry : std::filesystem::directory_iterator(m_folder.Path() / "Log")) {
            std::ifstream file(entry.path(), std::ios::binary);
            text.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        for (size_t at = from; at + 14 <= text.size(); at = text.find("\r\n", at) + 2) {
            int h = 0, m = 0, sec = 0, ms = 0;
            if (std::sscanf(text.c_str() + at, "[%d:%d:%d %d]", &h, &m, &sec, &ms) == 4)
                stamps.push_back(((h * 60L + m) * 60 + sec) * 1000 + ms);
            if (text.find("\r\n", at) == std::string::npos)
                break;
        }
        return stamps;
    };
    uint64_t logAtFill = 0;
    long filledAtMs = 0;
    PlayTheLoginOnAFullDisk(
        [&] {
            Fill(3 * 1024 * 1024);
            logAtFill = logBytes();
            const std::time_t now = std::time(nullptr);
            std::tm tm{};
            localtime_r(&now, &tm);
            filledAtMs = ((tm.tm_hour * 60L + tm.tm_min) * 60 + tm.tm_sec) * 1000;
        },
        [&] {
            // Below the reserve the daily log wrote nothing of the login
            // past its next look at the free space, once a second.
            for (const long stamp : stampsAfter(logAtFill))
                EXPECT_LE(stamp, filledAtMs + 2000) << "the daily log took the data's space";
            std::filesystem::remove(Filler());
        },
        "storage_small_fs");
}

// The road of a program folder on a small file system kept full for a long
// time while calls arrive, then given back less room than the daily log
// keeps for the data: the histories are read again and stored at the first
// minute of the scheduler after the space came back (its minutes come
// faster here). The notice of the full disk stays above the main window
// until the user closes it.
TEST_F(SmallFileSystemTest, AfterALongFullDiskTheHistoriesAreStoredAtTheFirstMinuteThatCanWrite)
{
    NoticeWatcher notices(m_dlg);
    LogInOnAFullDisk(
        notices, [&] { Fill(0); }, "storage_long_full");
    if (HasFatalFailure())
        return;

    // Calls while the disk is full: each is handled (its popup shows), and
    // none is stored.
    std::vector<std::string> calls;
    for (int i = 0; i < 3; ++i)
        calls.push_back(Call("0105555" + std::to_string(2000 + i)));
    ASSERT_TRUE(PumpUntil(
        [&] {
            for (const std::string &id : calls)
                if (!Stored("CallLog", "nCallLogNo", id) && !PopupOf(id))
                    return false;
            return true;
        },
        60s));

    // A long time full: the minutes' probes find no room in the data file,
    // and nothing is read in vain. (A call's write may have gone into the
    // room of the write-ahead log: that is a write that works, and the
    // first minute tries the histories once.)
    const int fetches = m_sim.LogLinesWith("GetCallList");
    for (int minute = 0; minute < kMinutesFull; ++minute)
        SchedulerMinute();
    EXPECT_LE(m_sim.LogLinesWith("GetCallList") - fetches, 1) << "the histories were read again on a full disk";
    EXPECT_LT(Rows("CallLog"), kSeededCalls);
    EXPECT_TRUE(m_dlg->GetService().OwesAfterWriteFault());

    // 27 MB back: less than the daily log keeps free, room enough for the
    // data. The scheduler's next minute finds that the data file takes a
    // write, and stores what is owed.
    Free(27 * 1024 * 1024);
    const std::optional<uint64_t> free = CDailyLog::FreeBytesOf(ProgramFolder());
    ASSERT_TRUE(free.has_value());
    EXPECT_LT(*free, CDailyLog::kFreeSpaceReserveBytes);
    SchedulerMinute();
    EXPECT_GT(m_sim.LogLinesWith("GetCallList"), fetches);
    // The reading comes page by page from the service: its end is awaited.
    EXPECT_TRUE(PumpUntil([&] { return !m_dlg->GetService().OwesAfterWriteFault(); }, 120s))
        << m_dlg->GetService().Gaps().Describe() << " calls=" << Rows("CallLog");
    EXPECT_EQ(Rows("CallLog"), kSeededCalls + static_cast<int>(calls.size()));
    EXPECT_EQ(Rows("SmsLog"), kSeededMessages);
    for (const std::string &id : calls)
        EXPECT_TRUE(Stored("CallLog", "nCallLogNo", id)) << id;
    EXPECT_FALSE(m_dlg->GetService().OwesAfterWriteFault()) << m_dlg->GetService().Gaps().Describe();

    ExpectTheNoticeStaysAboveUntilClosed(notices, "storage_long_full_notice_over_main");
}

} // namespace
