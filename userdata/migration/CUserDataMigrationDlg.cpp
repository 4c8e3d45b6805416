#include "CUserDataMigrationDlg.h"

#include "CCorvelleWrapper.h"
#include "CMessageBox.h"
#include "ModalWindows.h"
#include "app_titles.h"
#include "daily_log.h"

#include <wx/event.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <ctime>
#include <mutex>

namespace {

wxDEFINE_EVENT(EVT_MIGRATION_RESPONSE, wxThreadEvent);

constexpr int kEndRetryMs = 100;

// The library may post from any thread, and after the window has gone: the
// handle it is given is this process-lifetime mailbox, which forwards to the
// window only while one is open.
struct MigrationMailbox {
    std::mutex mutex;
    wxEvtHandler *target = nullptr;
    CorvelleWindow handle{};
};

MigrationMailbox &Mailbox()
{
    static MigrationMailbox box;
    return box;
}

void PostToMigrationWindow(void *target, unsigned int uMsg, uintptr_t wParam, intptr_t lParam)
{
    auto *box = static_cast<MigrationMailbox *>(target);
    std::lock_guard lock(box->mutex);
    if (box->target == nullptr || uMsg != UM_USERDATA_MIGRATION_RESPONSE)
        return;
    auto *event = new wxThreadEvent(EVT_MIGRATION_RESPONSE);
    event->SetInt(static_cast<int>(wParam));
    event->SetExtraLong(static_cast<long>(lParam));
    wxQueueEvent(box->target, event);
}

std::tm LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    ::localtime_r(&now, &t);
    return t;
}

} // namespace

CUserDataMigrationDlg::CUserDataMigrationDlg(const std::string &programFolder, CDailyLog &log,
                                             std::chrono::milliseconds responseTimeout)
    : m_log(log), m_core(m_library, *this, log, &LocalNow), m_responseTimeout(responseTimeout), m_timeout(this),
      m_endRetry(this), m_strLibraryPath(programFolder + kCorvelleLibraryName)
{
    // The toolkit's window is made only when it is needed (MakeWindow): most
    // starts find nothing to take over and end before it would show.
    Bind(EVT_MIGRATION_RESPONSE, &CUserDataMigrationDlg::OnResponse, this);
    Bind(wxEVT_TIMER, &CUserDataMigrationDlg::OnTimeout, this, m_timeout.GetId());
    Bind(wxEVT_TIMER, [this](wxTimerEvent &) { EndIfDone(); }, m_endRetry.GetId());
    // Escape and the close box do not end a migration half-way.
    Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent &event) { event.Veto(); });
    Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent &event) {
        if (event.GetKeyCode() != WXK_ESCAPE)
            event.Skip();
    });
    MigrationMailbox &box = Mailbox();
    std::lock_guard lock(box.mutex);
    box.target = this;
    box.handle = CorvelleWindow{&PostToMigrationWindow, &box};
}

void CUserDataMigrationDlg::MakeWindow()
{
    if (m_pText != nullptr)
        return;
    Create(nullptr, wxID_ANY, wxString::FromUTF8(kProductTitle), wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSTAY_ON_TOP, "CUserDataMigrationDlg");
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    m_pText = new wxStaticText(this, wxID_ANY, wxString::FromUTF8("이전 프로그램의 사용자 데이터를 확인하고 있습니다."));
    m_pGauge = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(300, 16));
    sizer->Add(m_pText, 0, wxALL, 12);
    sizer->Add(m_pGauge, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 12);
    SetSizerAndFit(sizer);
    Centre();
}

CUserDataMigrationDlg::~CUserDataMigrationDlg()
{
    {
        MigrationMailbox &box = Mailbox();
        std::lock_guard lock(box.mutex);
        if (box.target == this)
            box.target = nullptr;
    }
    m_timeout.Stop();
    m_endRetry.Stop();
    m_core.FreeTodoList();
    CCorvelleWrapper::Unload();
}

int CUserDataMigrationDlg::DoModal()
{
    std::string error;
    if (!CCorvelleWrapper::Load(m_strLibraryPath, &error))
        m_log.WriteF("CUserDataMigrationDlg::OnInitDialog() %s 로드 실패. %s", kCorvelleLibraryName, error.c_str());
    const unsigned int first = m_core.FirstMessage();
    if (first == UM_USERDATA_MIGRATION_START) {
        // A hidden window, and most starts find nothing to take over: that is
        // known before it would show, and then it never shows.
        Step(first);
        if (m_core.End() != MigrationEnd::Running)
            return m_core.End() == MigrationEnd::Ok ? wxID_OK : wxID_CANCEL;
        MakeWindow();
        return ShowModal();
    }
    MakeWindow();
    CallAfter([this, first] { Step(first); });
    return ShowModal();
}

void CUserDataMigrationDlg::Step(unsigned int uMsg)
{
    if (uMsg == UM_USERDATA_MIGRATION_GETTODOLIST)
        m_core.UserDataMigration_GetTodoList();
    else
        m_core.OnUserDataMigrationStart();
    if (m_core.Migrating())
        m_timeout.StartOnce(static_cast<int>(m_responseTimeout.count()));
    EndIfDone();
}

void CUserDataMigrationDlg::OnResponse(wxThreadEvent &event)
{
    m_core.OnUserDataMigrationResponse(event.GetInt(), static_cast<int>(event.GetExtraLong()));
    // Every report shows that the library is still at work.
    if (m_core.Migrating())
        m_timeout.StartOnce(static_cast<int>(m_responseTimeout.count()));
    EndIfDone();
}

void CUserDataMigrationDlg::OnTimeout(wxTimerEvent &)
{
    m_core.OnResponseTimeout();
    EndIfDone();
}

void CUserDataMigrationDlg::EndIfDone()
{
    if (m_core.End() == MigrationEnd::Running || !IsModal())
        return;
    m_timeout.Stop();
    // A box that came up inside this window's loop (a message posted before
    // the start) runs its own loop; ending ours from in there would end the
    // box's instead and leave this one running. It is ended once the box
    // has been answered.
    if (const wxDialog *innermost = InnermostModalWindow(); innermost && innermost != this) {
        m_endRetry.StartOnce(kEndRetryMs);
        return;
    }
    EndModal(m_core.End() == MigrationEnd::Ok ? wxID_OK : wxID_CANCEL);
}

bool CUserDataMigrationDlg::AskYesNo(const std::string &strText)
{
    if (m_ask)
        return m_ask(strText);
    MakeWindow();
    CMessageBox box(this, strText, kProductTitle, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION | wxSTAY_ON_TOP);
    return box.ShowModal() == wxID_YES;
}

void CUserDataMigrationDlg::ShowProgress(const std::string &strText)
{
    MakeWindow();
    m_pText->SetLabel(wxString::FromUTF8(strText));
    m_pGauge->Pulse();
    Layout();
}

void *CUserDataMigrationDlg::LibraryWindow()
{
    return &Mailbox().handle;
}
