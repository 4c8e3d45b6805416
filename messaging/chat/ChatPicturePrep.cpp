#include "ChatPicturePrep.h"

#include "daily_log.h"
#include "mms_picture.h"
#include "mms_picture_codec.h"

std::string PrepareChatPicture(const std::string &strSource, const std::string &strUserDataFolder, CDailyLog &log,
                               const std::function<void(const std::string &)> &showBox)
{
    log.Write("CSmsChatDlg::CheckMmsFile() Start");
    // The same scaling and quality search as the compose panel, so a
    // picture sent from here fits the service's limits too.
    const std::string folder = strUserDataFolder + "/MMS";
    MmsPictureCodec codec(folder);
    MmsPicturePreparer preparer(codec, folder, &log);
    const MmsPrepareResult result = preparer.Prepare(strSource);
    if (result.preparedPath.empty()) {
        showBox(MmsPrepareErrorText(result, PictureFileName(strSource)));
        return {};
    }
    return result.preparedPath;
}
