#include "ChatPicturePrep.h"

#include "WxMmsPictureCodec.h"
#include "daily_log.h"
#include "mms_picture.h"

#include <wx/image.h>

std::string PrepareChatPicture(const std::string &strSource, const std::string &strUserDataFolder, CDailyLog &log,
                               const std::function<void(const std::string &)> &showBox)
{
    log.Write("CSmsChatDlg::CheckMmsFile() Start");
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
        wxInitAllImageHandlers();
    // The same scaling and quality search as the compose panel, so a
    // picture sent from here fits the service's limits too.
    WxMmsPictureCodec codec;
    MmsPicturePreparer preparer(codec, strUserDataFolder + "/MMS", &log);
    const MmsPrepareResult result = preparer.Prepare(strSource);
    if (result.preparedPath.empty()) {
        showBox(MmsPrepareErrorText(result, PictureFileName(strSource)));
        return {};
    }
    return result.preparedPath;
}
