// The "내보내기" of the to-do and call-memo lists: the rows written as an
// .xlsx workbook through the project's spreadsheet writer.
#pragma once

#include "CQDBManager.h"
#include "SpreadsheetWriter.h"
#include "todo_record.h"

#include <map>
#include <string>

class CDailyLog;

// Every to-do of the user, newest first. False, with a log line, when the
// file could not be written. Both exports read their rows one at a time as
// the file is written, never the whole list at once. Neither touches a
// window: the pages run them on a thread of their own while the windows
// paint (the reading of the rows sorts the whole list before the first one).
bool ExportTodoMemos(const std::string &path, CQDBManager &db, CDailyLog &log);
// Both kinds, with the list's class and progress filters, newest first.
bool ExportCallMemos(const std::string &path, CQDBManager &db, const std::map<int, std::string> &classNames, int nClass,
                     int nProgress, CDailyLog &log);

// The same, read through a connection of the export's own to the file that
// place names: how the pages run them on a thread of their own while the
// window's thread goes on using its connection. False, with a log line, when
// that connection cannot be opened.
bool ExportTodoMemos(const std::string &path, const CQDBManager::Place &place, CDailyLog &log);
bool ExportCallMemos(const std::string &path, const CQDBManager::Place &place,
                     const std::map<int, std::string> &classNames, int nClass, int nProgress, CDailyLog &log);
