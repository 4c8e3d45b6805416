/*
 * Runs the save behind the options window's OK button and picks the text for each failure.
 * RunOptionsSave works on a temporary record, so the main window's options change only after the
 * database save succeeds, by a reload. An early return leaves them untouched. Backup comes first,
 * then the upload, then the database save, because a failed first backup must stop the option from
 * being stored.
 */
#include "options_save_flow.h"

#include "CProgramUserOptData.h"
#include "IOptionsHost.h"
#include "backup_switch_mark.h"
#include "daily_log.h"

#include <optional>

bool OptionsSaveClosesWindow(OptionsSaveEnd end)
{
    return end == OptionsSaveEnd::BackupFailed || end == OptionsSaveEnd::SaveFailed;
}

std::string BackupSwitchOnFailureText(int result)
{
    switch (result) {
    case 2:
        return "현재, 이 옵션 사용이 잠시 제한되어 \"데이터 자동 저장\" 옵션을 지정할 수 없습니다.\n"
               "사용을 원하시면 잠시 후에 다시 로그인하여 사용하십시오.";
    case -101:
        return "백업 준비 작업에 실패하여 \"데이터 자동 저장\" 옵션을 지정할 수 없습니다.";
    case -201:
        return "백업할 데이터파일 암호화 작업에 실패하여 \"데이터 자동 저장\" 옵션을 지정할 수 없습니다.";
    case -202:
        return "데이터파일 전송에 실패하여 \"데이터 자동 저장\" 옵션을 지정할 수 없습니다.\n"
               "보안정책(은행, 보험사 등)으로 인해 외부로 파일 전송이 제한되거나 인터넷이 연결되어 있지 않으면 이 "
               "옵션을 사용할 수 없습니다.";
    // Also the text for a switch-on that was cut short, whose code -1 has no case of its own.
    default:
        return "데이터파일 백업에 실패하여 \"데이터 자동 저장\" 옵션을 지정할 수 없습니다.";
    }
}

namespace {

std::string UploadFailureText(int result)
{
    if (result == -101)
        return "서버에 접속하지 못하여 '설정 자동 저장'이 실패하였습니다.\n"
               "사내 인터넷망을 이용하는 경우 해당 기능을 이용하지 못할 수 있습니다.";
    return StringFormat("설정한 옵션을 서버에 저장하지 못 했습니다.\n\n에러번호=%d", result);
}

} // namespace

OptionsSaveEnd RunOptionsSave(OptionsTab tab, const std::function<bool(CProgramUserOptData &)> &collect,
                              IOptionsHost &host, IOptionsPrompt &prompt)
{
    // The member number is key material of the user's files: only its
    // first characters reach the log.
    host.WriteLog("CProgramUserOptDlg::OnBnClicked_btnOk() pHalvickDlg->GetMiSeqNo()=" +
                  LogMask(std::to_string(host.GetMiSeqNo())));

    // Starting from the stored options keeps the values that the shown tab does not write.
    CProgramUserOptData temp;
    temp.Load_fromDB(host.UserOptHost());
    if (!collect(temp))
        return OptionsSaveEnd::Incomplete;

    CProgramUserOptData &current = host.MainOptions();
    // Compared with the main window's record, not with what was just loaded.
    if (temp == current) {
        prompt.Info("변경사항이 없습니다.");
        return OptionsSaveEnd::NoChange;
    }

    int checkUserDataFlag = 0;
    // Kept from the switch-on's backup until its outcome is saved or told.
    std::optional<CBackupSwitchOnMark> switchingOn;
    if (tab == OptionsTab::DataSave) {
        const int before = current.m_nUseUserDataBackup;
        const int after = temp.m_nUseUserDataBackup;
        if (before == 1 && after == 0) {
            if (!prompt.AskYesNo("'데이터 자동 저장' 옵션을 '사용하지 않음'으로 변경할 경우, 서버에 저장된 데이터가 "
                                 "바로 삭제됩니다.\n\n'데이터 자동 저장' 옵션을 '사용하지 않음'으로 변경하겠습니까?"))
                return OptionsSaveEnd::KeptBackupOn;
            // Passed to the upload below only when the user has agreed to switch the backup off.
            checkUserDataFlag = 1;
        } else if (before == 0 && after == 1) {
            host.WriteLog("CProgramUserOptDlg::OnBnClicked_btnOk() UserDataServer_BackupProcess(TRUE, FALSE) "
                          "호출함(백업파일 암호화 및 업로드 시도).");
            // Set before the backup starts, so that a program ended during it leaves the mark
            // behind for the next login.
            switchingOn.emplace(host.UserOptHost().GetDB());
            const int r = host.UserDataServer_BackupProcess(1, 0, 0);
            if (r != 0) {
                // Taken away before the message: the user is being told now, and ending the
                // program with the box open must not cause a second report.
                switchingOn.reset();
                prompt.Info(BackupSwitchOnFailureText(r));
                return OptionsSaveEnd::BackupFailed;
            }
        }
    }

    if (tab != OptionsTab::UserCustom) {
        const int r = host.UserDataServer_Upload_UserMyInfo(temp, checkUserDataFlag);
        // A failed upload is only reported; the options are still saved locally.
        if (r != 0)
            prompt.Info(UploadFailureText(r));
    }

    const int saved = temp.Save_toDB(host.UserOptHost());
    // The outcome is known here, whether saved or failed, so the mark goes before either message.
    switchingOn.reset();
    if (saved != 0) {
        prompt.Plain(StringFormat("설정한 옵션 저장에 실패했습니다.\n\n에러번호=%d", saved));
        return OptionsSaveEnd::SaveFailed;
    }

    // The popup options below are read from this reloaded record.
    current.Load_fromDB(host.UserOptHost());
    if (tab == OptionsTab::Cid)
        host.ApplyCidOptions(current.m_nCidType, current.m_nCidSize, current.m_nCidDisplayMode,
                             current.m_nCidStartPos, current.m_nCidAutoClose);
    prompt.Info("설정이 변경되었습니다.");
    return OptionsSaveEnd::Saved;
}
