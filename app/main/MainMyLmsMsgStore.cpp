#include "MainMyLmsMsgStore.h"

#include "CHalvickDlg.h"

IMyLmsMsgStore *MainMyLmsMsgStore(CHalvickDlg &dlg, std::unique_ptr<IMyLmsMsgStore> &holder)
{
    // The nine texts as the data server keeps them, then local.
    dlg.UserDataServer_Download_UserCallSettingData();
    if (!holder)
        holder = std::make_unique<CMyLmsMsgSettings>(dlg.GetDB(), dlg.LoginDlg_GetUserID(), [&dlg, &holder] {
            // The store has written the texts; the call-setting data takes
            // them over before it is stored and uploaded with them.
            dlg.UserCallSettingData().m_strMyLmsMsgs = holder->Texts();
            dlg.UserDataServer_Upload_UserCallSettingData();
        });
    return holder.get();
}
