// The rows of the conversation page: one message as the page's row object,
// the messages of AddMessage and RefreshMessageResult, and the texts of a
// message's status. Ids travel as 64-bit decimal text both ways, so a
// message number beyond 32 bits still names its own row.
#pragma once

#include "row_texts.h"
#include "sms_records.h"

#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// "(성공)", "(대기)" or "(실패)" for a stored status; "" for any other.
std::string ChatStatusText(int nSmsResult);
// The page's text for a delivery result of the service: 200 and 1000
// delivered, anything else failed.
std::string ChatSendResultText(int nResult);

// The row's id: the message number as decimal text.
std::string ChatRowId(int64_t llSmsLogNo);
// A row id back to its number; nullopt for anything but a positive decimal
// number that fits 64 bits (the text comes from the page).
std::optional<int64_t> ParseChatRowId(const std::string &text);

// How the message's pictures come in: the row asks only for a message of
// type 2, and a type-2 message without pictures is a long one.
struct ChatRowPictures {
    bool asked = false;
    std::vector<std::string> paths; // local file paths, in the list's order
};

// The row object. dayText keeps the last date's weekday between rows.
Json::Value BuildChatRow(const CSmsLogTbData &rec, const ChatRowPictures &pictures, CDayOfWeekText &dayText);

// The "day" and "time" of a stored time text ("YYYY-MM-DD HH:MM:SS").
std::string ChatRowDay(const std::string &strSmsTime, CDayOfWeekText &dayText);
std::string ChatRowTime(const std::string &strSmsTime);

// The JSON texts handed to the page functions.
std::string BuildAddMessageText(const Json::Value &items, int isDirection, int setScroll);
std::string BuildRefreshResultText(int64_t llSmsLogNo, int nResult);
