/*
 * Carries out the last step of an export and words its failures for the user. WriteFailureOf
 * chooses the failure for an error number, SheetWriteFailureText turns a failure into Korean text,
 * and SetSheetFailure stores that text through SetSheetError, which accepts a null pointer.
 * MoveSheetIntoPlace reports a refused move along the same path and leaves *pstrError alone on
 * success.
 */
#include "SheetOutputFile.h"

#include <cerrno>
#include <cstdio>

#include <sys/statvfs.h>

bool MoveSheetIntoPlace(fileutil::PrivateTempFile &temp, const std::filesystem::path &target, std::string *pstrError)
{
    if (!temp.MoveOver(target.string())) {
        SetSheetFailure(pstrError, SheetWriteFailure::CannotRename, target);
        return false;
    }
    return true;
}

void SetSheetError(std::string *pstrError, const std::string &text)
{
    if (pstrError != nullptr)
        *pstrError = text;
}

std::string SheetWriteFailureText(SheetWriteFailure failure, const std::filesystem::path &target)
{
    // Shows the file name without its folder.
    const std::string name = "'" + target.filename().string() + "'";
    switch (failure) {
    case SheetWriteFailure::CannotMakeFile:
        return name + " 파일을 저장할 폴더에 파일을 만들 수 없습니다.\n폴더가 있는지, 파일을 쓸 수 있는 폴더인지 "
                      "확인해 주십시오.";
    case SheetWriteFailure::CannotWrite:
        return name + " 파일을 쓰는 중에 오류가 발생했습니다.";
    case SheetWriteFailure::DiskFull:
        return "디스크 공간이 부족하여 " + name + " 파일을 저장하지 못했습니다.";
    case SheetWriteFailure::CannotRename:
        return name + " 이름으로 저장하지 못했습니다.\n같은 이름의 폴더가 있거나, 있는 파일을 바꿀 수 없습니다.";
    case SheetWriteFailure::NoWorkbookModule:
        return "엑셀 파일을 만드는 모듈이 설치되어 있지 않습니다.\n프로그램을 다시 설치해 주십시오.";
    case SheetWriteFailure::TooManyRows:
        return "내보낼 행이 한 시트에 담을 수 있는 1,048,576행을 넘습니다.";
    case SheetWriteFailure::CellTooLong:
        return "한 칸에 담을 수 있는 32,767자를 넘는 내용이 있습니다.";
    // Leaves the switch for the general text below, which also covers a value outside the
    // enumerators.
    case SheetWriteFailure::WorkbookRefused:
        break;
    }
    return "엑셀 파일을 만드는 중에 오류가 발생했습니다.";
}

// Callers must save errno right after the failing call, as later calls may overwrite it.
SheetWriteFailure WriteFailureOf(int nErrno, const std::filesystem::path &target, SheetWriteFailure otherwise)
{
    if (nErrno == ENOSPC || nErrno == EDQUOT)
        return SheetWriteFailure::DiskFull;
    // The library may have cleaned up after the failing write, which leaves
    // its own error number; a writable folder without a free block tells the
    // same (a read-only one always shows none).
    struct statvfs fs {};
    // Asks about the folder because the target itself may not exist before the move.
    const std::string folder = fileutil::ParentFolder(target.string());
    // f_bavail counts the blocks open to unprivileged processes, so a disk with only its reserve
    // left counts as full.
    if (::statvfs(folder.c_str(), &fs) == 0 && (fs.f_flag & ST_RDONLY) == 0 && fs.f_bavail == 0)
        return SheetWriteFailure::DiskFull;
    return otherwise;
}

void SetSheetFailure(std::string *pstrError, SheetWriteFailure failure, const std::filesystem::path &target)
{
    SetSheetError(pstrError, SheetWriteFailureText(failure, target));
}
