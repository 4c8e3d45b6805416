#include "record_control.h"

#include <cstdio>

bool RecordPressActs(bool bStart, int nRecordState)
{
    return nRecordState == (bStart ? 0 : 1);
}

RecordPressOutcome RecordPressResult(bool bStart, int nResult)
{
    RecordPressOutcome out;
    if (nResult == kRecordResultDone) {
        out.nListState = bStart ? 1 : 0;
        out.nPopupState = out.nListState;
        return out;
    }
    if (nResult == kRecordResultNoCapacity) {
        // The popup of a call that cannot start has nothing left to start;
        // one that is stopping keeps its own stop state.
        out.nListState = 2;
        out.nPopupState = bStart ? 2 : -1;
        out.strBox = "저장 가능한 레코딩 건수가 부족합니다.\n저장 건수 확보 후 이용하시기 바랍니다.";
        return out;
    }
    char text[128];
    std::snprintf(text, sizeof text, bStart ? "레코딩 시작에 실패했습니다.\n\n에러번호 = %d"
                                            : "레코딩 종료에 실패했습니다.\n\n에러번호 = %d",
                  nResult);
    out.strBox = text;
    return out;
}
