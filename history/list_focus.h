// After a page is filled on the user's behalf, the keyboard goes to its
// first row: call, message and call-memo lists take it; a to-do list, or a
// page without rows, leaves the focus where it is.
#pragma once

bool ListTakesFocus(int nType, bool bListFocus, int nRowCount);
