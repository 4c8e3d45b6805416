// The data file cannot be written, or the disk is full: the program says so
// in Korean, naming the file, goes on with what it has, and once the fault
// ends stores every call and message the service holds. The faults come
// through a file layer of the database engine that fails writes on demand,
// so that the cases run wherever the suite runs; where this machine lets the
// test mount a small file system or mark the file immutable, the same roads
// are played on the real thing too.
#include "CMessageBox.h"
#include "CToastDlg.h"
#include "ModalWindows.h"
#include "WriteFaultVfs.h"
#include "db_write_fault.h"
#include "main_window_process_fixture.h"

#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <cerrno>
#include <cstring>
#include <functional>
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

// Keeps each notice the main window's toast shows (a new text, or the toast
// shown again).
class ToastWatcher {
public:
    explicit ToastWatcher(wxWeakRef<CHalvickDlg> &dlg) : m_dlg(dlg)
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent &) { Look(); });
        m_timer.Start(50);
    }
    ~ToastWatcher() { m_timer.Stop(); }
    const std::vector<std::string> &Notices() const { return m_notices; }
    std::string All() const { return Bracketed(m_notices); }
    // A screenshot of the toast as the user sees it: on screen, over the
    // main window when that is shown.
    void Shot(const std::string &name)
    {
        CToastDlg *toast = m_dlg ? FindToast(m_dlg.get()) : nullptr;
        ASSERT_TRUE(toast && toast->IsShownOnScreen()) << name;
        toast->Refresh();
        toast->Update();
        SyncWithDisplay();
        wxRect seen = toast->GetScreenRect();
        if (m_dlg->IsShownOnScreen())
            seen.Union(m_dlg->GetScreenRect());
        EXPECT_TRUE(SaveWindowScreenshot(seen, TestOutputFolder() + "/" + name + ".png")) << name;
    }
    // The first notice that holds `part` is shot as soon as it shows (another
    // notice, such as the link's, may take the toast over later).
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
        CToastDlg *toast = m_dlg ? FindToast(m_dlg.get()) : nullptr;
        const bool shown = toast && toast->IsShownOnScreen();
        if (shown && (!m_wasShown || toast->GetUserMsg() != m_lastText)) {
            m_lastText = toast->GetUserMsg();
            m_notices.push_back(m_lastText);
            if (!m_bShot && !m_shootPart.empty() && m_lastText.find(m_shootPart) != std::string::npos) {
                // Whether the user can see it: the loading's windows gone,
                // the main window up.
                m_bOwnerReadyWhenShown = m_dlg->IsShownOnScreen() && !m_dlg->GetService().IsSessionLoading();
                m_bShot = true;
                Shot(m_shootName);
            }
        }
        m_wasShown = shown;
    }

    wxWeakRef<CHalvickDlg> &m_dlg;
    std::vector<std::string> m_notices;
    std::string m_lastText;
    bool m_wasShown = false;
    std::string m_shootPart;
    std::string m_shootName;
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
    std::string ToastText()
    {
        CToastDlg *toast = FindToast(m_dlg.get());
        return toast ? toast->GetUserMsg() : std::string();
    }
    // The last call of a burst has ended and its last message has been
    // read: every event before them has been handled.
    bool PopupsShowing(const std::string &callId, const std::string &messageId)
    {
        const std::string log = LogText();
        return log.find("OnEvent_Tellane_CallTerminate() sDBID=" + callId + ",") != std::string::npos &&
               log.find("llSmsLogNo=" + messageId + ",") != std::string::npos;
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
    ToastWatcher toasts(m_dlg);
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
        // A burst while the file takes no write: one box for it all.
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
        const std::string text = ToastText();
        EXPECT_NE(text.find(c.told), std::string::npos) << text;
        EXPECT_NE(text.find("(" + DataFile() + ")"), std::string::npos) << text;
        EXPECT_FALSE(Stored("CallLog", "nCallLogNo", calls.back()));
        EXPECT_TRUE(m_dlg->IsShown());
        toasts.Shot("storage_write_refused_toast_" + std::to_string(n));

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
    EXPECT_EQ(toasts.Notices().size(), std::size(cases)) << toasts.All();
    Shot(*m_dlg, "storage_write_refused_healed");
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
    // The login on a disk that takes none of the histories, then the space
    // back: every call and message ends up stored.
    // bNoticeSeen: the disk's notice must be seen on the toast. On a real
    // full file system the service's link may drop as well, and its notice
    // then takes the one toast over (see the test below).
    void PlayTheLoginOnAFullDisk(const std::function<void()> &fill, const std::function<void()> &freeSpace,
                                 const std::string &shot, bool bNoticeSeen = true)
    {
        const std::string told = "디스크 공간이 부족하여 데이터 파일에 저장하지 못했습니다.\n디스크 공간을 확보해 "
                                 "주세요. 확보되면 서버의 내역을 다시 불러옵니다.\n(" +
                                 DataFile() + ")";
        ToastWatcher toasts(m_dlg);
        toasts.ShootWhenShown(told, shot + "_toast");
        StartProgram();
        fill();
        // Other notices may come too (under a heavy load the service's link
        // may drop for a moment): the disk's is told once.
        ASSERT_TRUE(PumpUntil(
            [&] {
                return LoggedInAndLoaded() &&
                       (toasts.TookShot() || (!bNoticeSeen && m_dlg->GetService().OwesAfterWriteFault()));
            },
            120s))
            << toasts.All();
        if (bNoticeSeen || toasts.TookShot()) {
            EXPECT_EQ(toasts.With("디스크 공간").size(), 1u) << toasts.All();
            EXPECT_TRUE(toasts.OwnerReadyWhenShown()) << "told under the loading's windows";
        } else {
            std::cout << "the disk's notice was not seen on the toast: " << toasts.All() << "\n";
        }
        EXPECT_LT(Rows("CallLog"), kSeededCalls);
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
    }
};

TEST_F(FullDiskTest, TheHistoriesAFullDiskRefusedAreStoredOnceThereIsSpace)
{
    // Once the database is open and up to date, the disk takes nothing more.
    PlayTheLoginOnAFullDisk([&] { m_vfs->FailWrites(SQLITE_FULL); }, [&] { m_vfs->Disarm(); }, "storage_full_disk");
}

// The program folder on a small file system with little free: the daily log
// leaves the space to the data, and the data comes once space is freed. The
// notice itself is checked above: here the service's link may drop during
// the loading as well, and its notice then takes the one toast over.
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
    // Fills the file system up to `leave` bytes free.
    void Fill(uint64_t leave)
    {
        const std::optional<uint64_t> free = CDailyLog::FreeBytesOf(ProgramFolder());
        ASSERT_TRUE(free.has_value());
        ASSERT_GT(*free, leave);
        std::ofstream filler(m_folder.Path() / "filler", std::ios::binary);
        const std::string block(64 * 1024, 'x');
        for (uint64_t left = *free - leave; left >= block.size(); left -= block.size())
            filler << block;
    }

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
    uint64_t logAtFill = 0;
    PlayTheLoginOnAFullDisk(
        [&] {
            Fill(3 * 1024 * 1024);
            logAtFill = logBytes();
        },
        [&] {
            // Below the reserve the daily log wrote nothing of the login.
            EXPECT_EQ(logBytes(), logAtFill) << "the daily log took the data's space";
            std::filesystem::remove(m_folder.Path() / "filler");
        },
        "storage_small_fs", false);
}

} // namespace
