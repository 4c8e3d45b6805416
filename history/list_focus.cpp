/*
 * Decides from list type and row count whether a list takes the focus.
 */
#include "list_focus.h"

#include "list_row.h"

bool ListTakesFocus(int nType, bool bListFocus, int nRowCount)
{
    if (!bListFocus || nRowCount < 1)
        return false;
    return nType == QLISTITEM_TYPE_CALLLOG || nType == QLISTITEM_TYPE_SMSLOG || nType == QLISTITEM_TYPE_CALLMEMO;
}
