/*
 * Builds the contents of the backup confirmation as plain data in fixed coordinates, without
 * drawing anything. The two question layouts share the count line, the one place where rectangles
 * depend on a value. The two no-data layouts differ only in their text and leave Cancel hidden.
 */
#include "addressbook_backup_layout.h"

namespace {

constexpr int kCentre = 1, kRight = 2, kLeft = 0;

// "연락처 N 건" on one line: the count's width follows its digits.
void AddCountLine(BackupLayout &layout, int nCount, int top)
{
    const std::string count = std::to_string(nCount);
    // Each digit is given a width of 6. For 123, n is 3, so the count spans 95 to 116 and the 건
    // after it 119 to 130.
    const int n = static_cast<int>(count.size());
    layout.texts.push_back({"연락처", 50, top, 90, top + 12, kRight, false, kBackupBlack});
    layout.texts.push_back({count, 95, top, 98 + 6 * n, top + 12, kLeft, false, kBackupBlue});
    layout.texts.push_back({"건", 101 + 6 * n, top, 112 + 6 * n, top + 12, kLeft, false, kBackupBlack});
}

BackupLayout NoDataLayout(const char *text)
{
    BackupLayout layout;
    layout.texts.push_back({text, 20, 20, 180, 32, kCentre, false, kBackupBlack});
    // Half of 86 is 43, so the lone button runs from 57 to 143, centred in the width of 200.
    layout.okX = 100 - kBackupButtonWidth / 2;
    layout.okY = 45;
    layout.cx = 200;
    layout.cy = 80;
    return layout;
}

} // namespace

BackupLayout BackupInfoLayout(int nCount, const std::string &strDate)
{
    BackupLayout layout;
    layout.texts = {
        {"연락처 백업", 60, 10, 160, 24, kCentre, true, kBackupBlack},
        {"개인주소록을 백업하시겠습니까?", 20, 40, 200, 52, kCentre, false, kBackupBlack},
        {"저장된 개인주소록 개수가 많으면\n시간이 오래 걸릴 수 있습니다.\n", 20, 70, 200, 94, kCentre, false,
         kBackupBlack},
        {"백업 중에는 프로그램을\n종료하지 말아주세요.", 20, 105, 200, 129, kCentre, false, kBackupBlack},
    };
    AddCountLine(layout, nCount, 145);
    layout.texts.push_back({"백업일자", 40, 165, 90, 177, kRight, false, kBackupBlack});
    // Wide enough for the whole "%Y-%m-%d %H:%M:%S" text.
    layout.texts.push_back({strDate, 95, 165, 215, 177, kLeft, false, kBackupBlue});
    // OK spans 22 to 108 and Cancel starts at 112, so the middle of the gap between them is 110,
    // half of the window's width.
    layout.okX = 108 - kBackupButtonWidth;
    layout.okY = 190;
    layout.bCancelShown = true;
    layout.cancelX = 112;
    layout.cancelY = 190;
    layout.cx = 220;
    layout.cy = 230;
    return layout;
}

BackupLayout RestoreInfoLayout(int nCount, const std::string &strLocation, const std::string &strDate)
{
    BackupLayout layout;
    layout.texts = {
        {"연락처 복원", 60, 10, 170, 24, kCentre, true, kBackupBlack},
        {"개인주소록을 복원하시겠습니까?", 20, 40, 200, 52, kCentre, false, kBackupBlack},
        {"복원 시 백업되지 않은\n개인 주소록은 삭제됩니다.", 20, 60, 200, 84, kCentre, false, kBackupRed},
    };
    AddCountLine(layout, nCount, 100);
    layout.texts.push_back({"백업위치", 40, 120, 90, 132, kRight, false, kBackupBlack});
    layout.texts.push_back({strLocation, 95, 120, 200, 132, kLeft, false, kBackupBlue});
    layout.texts.push_back({"백업일자", 40, 140, 90, 152, kRight, false, kBackupBlack});
    layout.texts.push_back({strDate, 95, 140, 200, 152, kLeft, false, kBackupBlue});
    // The same gap of 4 as in the backup layout, here around 115, half of 230: OK spans 27 to 113.
    layout.okX = 113 - kBackupButtonWidth;
    layout.okY = 165;
    layout.bCancelShown = true;
    layout.cancelX = 117;
    layout.cancelY = 165;
    layout.cx = 230;
    layout.cy = 210;
    return layout;
}

BackupLayout BackupInfoNoDataLayout() { return NoDataLayout("백업할 데이터가 없습니다."); }
BackupLayout RestoreInfoNoDataLayout() { return NoDataLayout("백업된 데이터가 없습니다."); }
