// Reading message rows of SmsLog and SmsBlockedLog, and the time values
// their writers bind.
#pragma once

#include "CppSQLite3.h"
#include "db_value.h"
#include "sms_records.h"

class CQDBManager;

#include <string>

// The 16 columns of both message tables, in table order, for SELECT lists
// that need a table prefix or alias ("s." gives "s.szUserID, s.nSmsLogNo, ...").
std::string SmsLogColumnList(const std::string& prefix);

// Fills the 16 column fields from columns 0 to 15 of the row (column 0, the
// row's user, is not taken: the record gets the logged-in user); NULL reads
// as 0 or "".
void ReadSmsLogRow(const CppSQLite3Query& q, const std::string& userID, CSmsLogTbData& record);

// SQL expressions for the two NOT NULL times of a message row, with their
// parameter indexes: a message time that is empty or unreadable becomes the
// local time now; a display time likewise falls back to the message time.
std::string SmsTimeExpr(int smsTimeParam);
std::string ReserveTimeExpr(int reserveTimeParam, int smsTimeParam);

// Runs a message query and appends a record per row, read in place; with
// withBlock, column 16 is nBlock. 0, or -100 (logged under operation).
int AppendSmsLogRows(CQDBManager& db, const char* operation, const std::string& sql, const DbParams& params,
                     bool withBlock, CSmsLogTbDataList& list);
