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
