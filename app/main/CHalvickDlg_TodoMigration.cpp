// The one-time import of the previous program's to-do memos after a login.
#include "CHalvickDlg.h"

#include "CUserDataMigrationDlg.h"
#include "TodoMigrationItem.h"
#include "daily_log.h"

#include "CHalvickDlg_Migration.h"

#include <optional>
#include <vector>

namespace {

// The items the migration window reads from the previous program's folder
// in its to-do mode; nullopt when the window did not end with OK (no
// library, or it failed), so that the copy is tried again at the next login.
std::optional<std::vector<uint8_t>> RunTodoMigrationWindow(const std::string &programFolder, CDailyLog &log,
                                                           const std::string &strUserID)
{
    if (!MigrationLibraryPresent(programFolder, log))
        return std::nullopt;
    auto *dlg = new CUserDataMigrationDlg(programFolder, log);
    dlg->Core().m_nMigrationMode = 1;
    dlg->Core().m_strTodoListUserID = strUserID;
    std::optional<std::vector<uint8_t>> items;
    if (dlg->DoModal() == wxID_OK)
        items = dlg->Core().TodoItemBytes();
    dlg->Core().FreeTodoList();
    dlg->Destroy();
    return items;
}

} // namespace

void CHalvickDlg::Migration_TodoMemo()
{
    WriteLog("CHalvickDlg::Migration_TodoMemo()() Todo메모 데이터 마이그레이션 시작.");
    const std::string strUserID = LoginDlg_GetUserID();
    if (const auto bytes = RunTodoMigrationWindow(m_values.strProgramFolder, m_log, strUserID)) {
        const std::vector<TodoMigrationItem> items = ParseTodoMigrationItems(*bytes);
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].llSeqNo == kTodoMigrationSkip) {
                WriteLog("CHalvickDlg::Migration_TodoMemo() UserDataMigrationDlg.m_objTodoList.data[%zu].cm_seqno = "
                         "-1. so skip.",
                         i);
                continue;
            }
            CTodoMemoTbData memo = TodoMemoFromMigrationItem(items[i]);
            const int nRet = m_QDBManager.TodoMemo_Add(&memo);
            // The memo's words stay out of the log: its length tells enough.
            WriteLog("CHalvickDlg::Migration_TodoMemo() nRet_TodoMig=%d, pTodoMemoData->m_nTodoMemoNo=%d, "
                     "pTodoMemoData->m_strTodoMemo(%zu)",
                     nRet, memo.m_nTodoMemoNo, memo.m_strTodoMemo.size());
        }
        m_QDBManager.SysConfig_SetInt(strUserID, "MIGRATION", "TODO_MIGRATION", 1);
    }
    WriteLog("CHalvickDlg::Migration_TodoMemo() %s 사용자 Todo메모 마이그레이션 작업 끝.", LogMask(strUserID).c_str());
}
