/*
 * Runs a scanning search on a worker and brings its result back to the window's thread. Show
 * stores both callbacks and Begin starts a scan whose number m_nWaiting holds. The worker's
 * callback touches no field, it only posts; Arrive then keeps the rows and runs the stored show.
 * Pause leaves the callbacks in place for Resume, while Cancel drops them.
 */
#include "list_scan_search.h"

#include "CQDBManager.h"

#include <sqlite3.h>

namespace {

// A scan whose rows came back after the window's connection had changed
// the file is made again (the rows may miss the change); after this many
// the window's connection scans for itself.
constexpr int kMostTries = 3;

} // namespace

CListScanSearch::CListScanSearch(CQDBManager &db, Post post)
    : m_db(db), m_post(std::move(post)), m_self(std::make_shared<CListScanSearch *>(this))
{
}

CListScanSearch::~CListScanSearch()
{
    *m_self = nullptr;
    // The worker stops its scan and is waited for here, before the rest goes.
    m_worker.reset();
}

bool CListScanSearch::Show(TextIndexTable table, const std::string &text, CTextScanWorker::Job count,
                           std::function<void()> show)
{
    Cancel();
    if (!TextSearchScans(m_db, table, text)) {
        show();
        return false;
    }
    m_count = std::move(count);
    m_show = std::move(show);
    m_nTries = 0;
    Begin();
    return true;
}

void CListScanSearch::Cancel()
{
    if (m_worker)
        m_worker->Cancel();
    m_nWaiting = 0;
    m_bPaused = false;
    m_count = nullptr;
    m_show = nullptr;
}

void CListScanSearch::Pause()
{
    if (m_nWaiting == 0)
        return;
    m_worker->Cancel();
    m_nWaiting = 0;
    m_bPaused = true;
}

void CListScanSearch::Resume()
{
    if (!m_bPaused)
        return;
    m_bPaused = false;
    m_nTries = 0;
    Begin();
}

void CListScanSearch::Begin()
{
    // The worker is bound to one user and file, so it is made on first use and again when the user
    // ID has changed.
    if (!m_worker || m_strWorkerUser != m_db.GetUserID()) {
        m_worker.reset();
        const char *path = sqlite3_db_filename(m_db.Connection().handle(), "main");
        std::weak_ptr<CListScanSearch *> self = m_self;
        Post post = m_post;
        m_strWorkerUser = m_db.GetUserID();
        m_worker = std::make_unique<CTextScanWorker>(
            path ? path : "", m_strWorkerUser, [self, post](uint64_t nScan, std::vector<KeptTextScan> scans) {
                post([self, nScan, scans = std::move(scans)]() mutable {
                    if (const auto alive = self.lock(); alive && *alive)
                        (*alive)->Arrive(nScan, std::move(scans));
                });
            });
    }
    ++m_nTries;
    m_nChangesAtStart = ChangesOfConnection();
    m_nWaiting = m_worker->Start(m_count);
}

void CListScanSearch::Arrive(uint64_t nScan, std::vector<KeptTextScan> scans)
{
    // Cancel and Pause set m_nWaiting to 0 and a newer Begin replaces it, so an older scan's
    // answer that was already queued ends here.
    if (nScan == 0 || nScan != m_nWaiting)
        return;
    if (ChangesOfConnection() != m_nChangesAtStart) {
        // If the file changes during each scan, Arrive repeats at 1 and 2 tries; at 3 it keeps no
        // rows and runs show all the same.
        if (m_nTries < kMostTries) {
            Begin();
            return;
        }
    } else {
        KeepTextScans(m_db, scans);
    }
    m_nWaiting = 0;
    // Moved out first, because show may call Show on this object, which would replace m_show while
    // it runs.
    const std::function<void()> show = std::move(m_show);
    m_show = nullptr;
    m_count = nullptr;
    show();
}

int64_t CListScanSearch::ChangesOfConnection() const
{
    return sqlite3_total_changes64(m_db.Connection().handle());
}
