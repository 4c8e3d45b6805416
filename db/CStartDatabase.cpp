#include "CStartDatabase.h"

#include "schema_upgrade.h"
#include "text_index.h"
#include "text_index_worker.h"

#include <exception>
#include <utility>

namespace {

// The journal mode stays with the file; a file another program holds open
// keeps its rollback journal for this run (logged), and the next start
// tries again.
void UseWriteAheadLog(CQDBManager &db)
{
    CppSQLite3Query q;
    std::string mode;
    try {
        if (db.ExecSelect(q, "PRAGMA journal_mode = WAL") && !q.eof())
            mode = q.getStringField(0);
    } catch (const CppSQLite3Exception &e) {
        mode = e.what();
    }
    if (mode != "wal")
        db.WriteLog("CStartDatabase::Run() ERROR. journal_mode=%s", mode.c_str());
}

bool AnyTextIndexMissing(CQDBManager &db)
{
    for (const TextIndexLayout &layout : TextIndexLayouts()) {
        if (!HasTextIndex(db, layout.table))
            return true;
    }
    return false;
}

} // namespace

CStartDatabase::CStartDatabase() = default;

CStartDatabase::~CStartDatabase()
{
    if (m_thread.joinable())
        m_thread.join();
    m_pTextIndexWorker.reset();
}

void CStartDatabase::Begin(const std::string &programFolder, bool log)
{
    if (m_bBegun)
        return;
    m_bBegun = true;
    m_db.SetLogEnable(log);
    m_thread = std::thread(&CStartDatabase::Run, this, programFolder);
}

void CStartDatabase::Run(std::string programFolder)
{
    Open(programFolder);
    const bool probe = m_bOpened && !m_bReadOnly;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_bOpeningDone = true;
    }
    m_openingDone.notify_all();
    // m_db is the main thread's from here on.
    if (probe)
        m_bProbeClean = ProbeWrites(programFolder);
}

void CStartDatabase::Open(const std::string &programFolder)
{
    try {
        m_strPath = programFolder + kFileName;
        m_bOpened = m_db.OpenDB(programFolder, kFileName, m_strError);
        if (!m_bOpened)
            return;
        // A file opened for reading only is refused at once (its probe
        // writes nothing); the others are tried after the opening.
        if (m_db.Connection().isReadOnly()) {
            m_bReadOnly = true;
            m_db.ProbeWrite();
            RefuseNotWritable();
            return;
        }
        WaitForLocksMarkingTurns(m_db, m_turns);
        UseWriteAheadLog(m_db);
        PrepareDatabaseBeforeTextIndexes(m_db);
        m_bTextIndexesMissing = AnyTextIndexMissing(m_db);
    } catch (const std::exception &e) {
        // Nothing of the database layer throws past its own calls; should
        // anything, the start says so as it says any failed opening.
        m_bOpened = false;
        m_bTextIndexesMissing = false;
        m_strError = e.what();
        m_db.WriteLog("CStartDatabase::Run() ERROR. %s", e.what());
    }
}

bool CStartDatabase::ProbeWrites(const std::string &programFolder)
{
    // Its failures are logged once, by the program's connection trying
    // again (WaitWriteProbe).
    CQDBManager probe;
    probe.SetLogEnable(false);
    std::string error;
    if (!probe.OpenDB(programFolder, kFileName, error))
        return false;
    WaitForLocksMarkingTurns(probe, m_turns);
    return probe.ProbeWrite() == DbWriteFault::None;
}

void CStartDatabase::RefuseNotWritable()
{
    // A file that opens but takes no write would lose every call and
    // message of the run without a word: refused as one that cannot be
    // opened.
    m_bOpened = false;
    m_bTextIndexesMissing = false;
    m_strError = NotWritableAtStartMessage(m_db.FilePath());
    m_db.WriteLog("CStartDatabase::Run() ERROR. 데이터 파일에 쓸 수 없음. strDBFilePath=%s", m_db.FilePath().c_str());
    m_db.CloseDB();
}

bool CStartDatabase::Wait(std::string &strError)
{
    if (!m_bBegun) {
        strError = "데이터 파일을 열지 않았습니다.";
        return false;
    }
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_openingDone.wait(lock, [this] { return m_bOpeningDone; });
    }
    if (!m_bOpened)
        strError = m_strError;
    return m_bOpened;
}

bool CStartDatabase::WaitWriteProbe(std::string &strError)
{
    if (!Wait(strError))
        return false;
    if (m_thread.joinable())
        m_thread.join();
    if (m_bProbeWaited)
        return m_bOpened;
    m_bProbeWaited = true;
    // The program's own connection tries again where the other's try
    // failed, or could not be made: its answer is the one the run keeps. A
    // full disk is not refused: the program runs on what it has and says so
    // when a write fails.
    if (!m_bProbeClean && m_db.ProbeWrite() == DbWriteFault::NotWritable) {
        RefuseNotWritable();
        strError = m_strError;
        return false;
    }
    return true;
}

void CStartDatabase::BeginTextIndexBuild(std::function<void()> onEnd)
{
    if (!m_bOpened || !m_bTextIndexesMissing || m_pTextIndexWorker)
        return;
    m_pTextIndexWorker = std::make_unique<CTextIndexWorker>(m_strPath, m_db.IsLogEnabled(), m_turns,
                                                            kIndexRowsPerStep, std::move(onEnd));
}

void CStartDatabase::CatchUpTextIndexes(std::function<void()> onEnd)
{
    if (!m_bOpened || !AnyTextIndexMissing(m_db))
        return;
    if (m_pTextIndexWorker && m_pTextIndexWorker->BuildAgain())
        return;
    // The ended build's thread is joined before the new one starts.
    m_pTextIndexWorker.reset();
    m_pTextIndexWorker = std::make_unique<CTextIndexWorker>(m_strPath, m_db.IsLogEnabled(), m_turns,
                                                            kIndexRowsPerStep, std::move(onEnd));
}

bool CStartDatabase::TextIndexBuildRunning() const
{
    return m_pTextIndexWorker && !m_pTextIndexWorker->Ended();
}
