/*
 * Sorts SQLite result codes into causes with a Korean message of their own, and limits how often a
 * cause is reported. A code goes through WriteFaultOfEngineCode first; the resulting fault then
 * picks the text and feeds the notice, whose bit mask remembers what was told.
 */
#include "db_write_fault.h"

#include "daily_log.h"

#include <sqlite3.h>

DbWriteFault WriteFaultOfEngineCode(int engineCode)
{
    // Extended codes keep the primary code in their low byte: SQLITE_IOERR_WRITE is 778, and 778 &
    // 0xFF gives 10, SQLITE_IOERR.
    switch (engineCode & 0xFF) {
    case SQLITE_FULL:
        return DbWriteFault::NoSpace;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
    case SQLITE_AUTH:
        return DbWriteFault::NotWritable;
    case SQLITE_IOERR:
        return DbWriteFault::IoError;
    default:
        return DbWriteFault::None;
    }
}

std::string WriteFaultMessage(DbWriteFault fault, const std::string& strFilePath)
{
    switch (fault) {
    case DbWriteFault::NoSpace:
        return StringFormat("디스크 공간이 부족하여 데이터 파일에 저장하지 못했습니다.\n"
                            "디스크 공간을 확보해 주세요. 확보되면 서버의 내역을 다시 불러옵니다.\n(%s)",
                            strFilePath.c_str());
    case DbWriteFault::NotWritable:
        return StringFormat("데이터 파일에 쓸 수 없어 저장하지 못했습니다.\n"
                            "파일과 폴더의 쓰기 권한을 확인해 주세요.\n(%s)",
                            strFilePath.c_str());
    case DbWriteFault::IoError:
        return StringFormat("데이터 파일에 쓰는 중 디스크 오류가 발생하여 저장하지 못했습니다.\n"
                            "디스크 상태와 여유 공간을 확인해 주세요.\n(%s)",
                            strFilePath.c_str());
    case DbWriteFault::None:
        break;
    }
    return {};
}

std::string NotWritableAtStartMessage(const std::string& strFilePath)
{
    return StringFormat("데이터 파일에 쓸 수 없습니다.\n파일과 폴더의 쓰기 권한을 확인해 주세요.\n(%s)",
                        strFilePath.c_str());
}

bool CDbWriteFaultNotice::OnFault(DbWriteFault fault)
{
    if (fault == DbWriteFault::None)
        return false;
    // One bit per cause: NoSpace (1) sets 2, IoError (3) sets 8, so telling one leaves the others
    // untold.
    const unsigned bit = 1u << static_cast<unsigned>(fault);
    if (m_told & bit)
        return false;
    m_told |= bit;
    return true;
}
