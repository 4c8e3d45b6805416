#include "ChatPicturePrep.h"

#include "daily_log.h"
#include "mms_picture_codec.h"

MmsPrepareResult PrepareChatPicture(const std::string &strSource, const std::string &strUserDataFolder,
                                    CDailyLog &log)
{
    log.Write("CSmsChatDlg::CheckMmsFile() Start");
    // The same scaling and quality search as the compose panel, so a
    // picture sent from here fits the service's limits too.
    const std::string folder = strUserDataFolder + "/MMS";
    MmsPictureCodec codec(folder);
    MmsPicturePreparer preparer(codec, folder, &log);
    return preparer.Prepare(strSource);
}
