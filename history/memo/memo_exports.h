// The "내보내기" of the to-do and call-memo lists: the rows written as an
// .xlsx workbook through the project's spreadsheet writer.
#pragma once

#include "SpreadsheetWriter.h"
#include "todo_record.h"

#include <map>
#include <string>

class CDailyLog;
class CQDBManager;

// Every to-do of the user, newest first. False, with a log line, when the
// file could not be written. Both exports read their rows one at a time as
// the file is written, never the whole list at once. Neither touches a
// window: the pages run them on a thread of their own while the windows
// paint (the reading of the rows sorts the whole list before the first one).
bool ExportTodoMemos(const std::string &path, CQDBManager &db, CDailyLog &log);
// Both kinds, with the list's class and progress filters, newest first.
bool ExportCallMemos(const std::string &path, CQDBManager &db, const std::map<int, std::string> &classNames, int nClass,
                     int nProgress, CDailyLog &log);
