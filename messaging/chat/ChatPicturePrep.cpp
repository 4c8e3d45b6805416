#include "ChatPicturePrep.h"

#include "chat_attachments.h"
#include "daily_log.h"

#include <wx/datetime.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/log.h>

#include <filesystem>

std::string PrepareChatPicture(const std::string &strSource, const std::string &strUserDataFolder, CDailyLog &log,
                               const std::function<void(const std::string &)> &showBox)
{
    log.Write("CSmsChatDlg::CheckMmsFile() Start");
    const std::string folder = strUserDataFolder + "/MMS";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        log.WriteF("CSmsChatDlg::CheckMmsFile() MMS 폴더 생성 실패. userDataPath=%s", strUserDataFolder.c_str());
        showBox("사진 임시 저장 폴더 생성에 실패하였습니다.");
        return {};
    }
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
        wxInitAllImageHandlers();
    wxLogNull quiet;
    wxImage image;
    if (!image.LoadFile(wxString::FromUTF8(strSource))) {
        showBox("'" + ChatFileName(strSource) + "' 파일을 읽을 수 없습니다.");
        return {};
    }
    if (image.HasAlpha())
        image.ClearAlpha();
    std::string stem = ChatFileName(strSource);
    stem = stem.substr(0, stem.rfind('.'));
    const std::string path =
        ChatPasteFilePath(folder, stem + "_" + wxDateTime::Now().Format("%Y%m%d%H%M%S").utf8_string(),
                          [](const std::string &p) { return std::filesystem::exists(p); });
    log.WriteF("CSmsChatDlg::CheckMmsFile() 파일 저장 시도 - 경로: %s", path.c_str());
    if (!image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_JPEG)) {
        showBox("'" + ChatFileName(strSource) + "' 파일을 저장할 수 없습니다.");
        return {};
    }
    return path;
}
