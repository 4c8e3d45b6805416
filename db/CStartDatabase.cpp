#include "CStartDatabase.h"

#include "schema_upgrade.h"
#include "text_index_builder.h"

#include <exception>
#include <utility>

CStartDatabase::CStartDatabase() = default;

CStartDatabase::~CStartDatabase()
{
    if (m_thread.joinable())
        m_thread.join();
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
    try {
        m_bOpened = m_db.OpenDB(programFolder, kFileName, m_strError);
        if (!m_bOpened)
            return;
        // A file that opens but takes no write would lose every call and
        // message of the run without a word: refused as one that cannot be
        // opened. A full disk is not refused: the program runs on what it
        // has and says so when a write fails.
        if (m_db.ProbeWrite() == DbWriteFault::NotWritable) {
            m_bOpened = false;
            m_strError = NotWritableAtStartMessage(m_db.FilePath());
            m_db.WriteLog("CStartDatabase::Run() ERROR. 데이터 파일에 쓸 수 없음. strDBFilePath=%s",
                          m_db.FilePath().c_str());
            m_db.CloseDB();
            return;
        }
        PrepareDatabaseBeforeTextIndexes(m_db);
        m_pTextIndexBuilder = std::make_unique<CTextIndexBuilder>(m_db, kIndexRowsPerStep);
    } catch (const std::exception &e) {
        // Nothing of the database layer throws past its own calls; should
        // anything, the start says so as it says any failed opening.
        m_bOpened = false;
        m_pTextIndexBuilder.reset();
        m_strError = e.what();
        m_db.WriteLog("CStartDatabase::Run() ERROR. %s", e.what());
    }
}

bool CStartDatabase::Wait(std::string &strError)
{
    if (!m_bBegun) {
        strError = "데이터 파일을 열지 않았습니다.";
        return false;
    }
    if (m_thread.joinable())
        m_thread.join();
    if (!m_bOpened)
        strError = m_strError;
    return m_bOpened;
}

std::unique_ptr<CTextIndexBuilder> CStartDatabase::TakeTextIndexBuilder()
{
    return std::move(m_pTextIndexBuilder);
}
