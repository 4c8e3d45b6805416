#include "text_scan_worker.h"

#include "CQDBManager.h"
#include "ThreadCrashStack.h"

#include <sqlite3.h>

#include <filesystem>

namespace {

// How many engine steps go between two looks at whether the scan is still
// wanted: a small fraction of a millisecond.
constexpr int kStepsBetweenLooks = 1000;

struct ScanContext {
    const std::stop_token *stop;
    const std::atomic<uint64_t> *current;
    uint64_t nScan;
};

// Gives up the statement under way when its scan is no longer wanted.
int GiveUp(void *context)
{
    const auto *scan = static_cast<const ScanContext *>(context);
    return scan->stop->stop_requested() || scan->current->load() != scan->nScan ? 1 : 0;
}

} // namespace

CTextScanWorker::CTextScanWorker(std::string path, std::string userID, Done done)
    : m_strPath(std::move(path)), m_strUserID(std::move(userID)), m_done(std::move(done))
{
    m_thread = std::jthread([this](std::stop_token stop) { Run(stop); });
}

CTextScanWorker::~CTextScanWorker()
{
    Cancel();
    m_thread.request_stop();
    if (m_thread.joinable())
        m_thread.join();
}

uint64_t CTextScanWorker::Start(Job job)
{
    std::lock_guard lock(m_mutex);
    m_job = std::move(job);
    m_nJob = ++m_nLast;
    m_nCurrent.store(m_nJob);
    m_wake.notify_all();
    return m_nJob;
}

void CTextScanWorker::Cancel()
{
    std::lock_guard lock(m_mutex);
    m_job = nullptr;
    m_nJob = 0;
    m_nCurrent.store(0);
}

void CTextScanWorker::Run(std::stop_token stop)
{
    // A stack overflow in this thread must still leave its crash report.
    const CThreadCrashStack crashStack;
    CQDBManager db;
    db.SetLogEnable(false);
    bool bOpen = false;
    ScanContext context{&stop, &m_nCurrent, 0};
    while (!stop.stop_requested()) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            if (!m_wake.wait(lock, stop, [this] { return m_job != nullptr; }))
                break;
            job = std::move(m_job);
            m_job = nullptr;
            context.nScan = m_nJob;
        }
        if (!bOpen) {
            const std::filesystem::path path(m_strPath);
            std::string error;
            bOpen = db.OpenDB(path.parent_path().string() + "/", path.filename().string(), error);
            if (!bOpen) {
                // The asker scans on its own connection then.
                if (!GiveUp(&context) && m_done)
                    m_done(context.nScan, {});
                continue;
            }
            db.SetUserID(m_strUserID);
            sqlite3_progress_handler(db.Connection().handle(), kStepsBetweenLooks, &GiveUp, &context);
        }
        job(db);
        if (GiveUp(&context))
            continue;
        std::vector<KeptTextScan> scans = KeptTextScansOf(db);
        if (!GiveUp(&context) && m_done)
            m_done(context.nScan, std::move(scans));
    }
    if (bOpen)
        sqlite3_progress_handler(db.Connection().handle(), 0, nullptr, nullptr);
}
