#include "SheetOutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

bool MoveSheetIntoPlace(fileutil::PrivateTempFile &temp, const std::filesystem::path &target, std::string *pstrError)
{
    if (std::rename(temp.Path().c_str(), target.c_str()) != 0) {
        SetSheetError(pstrError, "cannot rename into place: " + std::string(std::strerror(errno)));
        return false;
    }
    temp.Release();
    fileutil::SyncFolder(fileutil::ParentFolder(target.string()));
    return true;
}

void SetSheetError(std::string *pstrError, const std::string &text)
{
    if (pstrError != nullptr)
        *pstrError = text;
}
