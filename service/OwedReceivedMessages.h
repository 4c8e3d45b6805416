// Received messages the program told the user of but could not store: the
// service announced the message and its popup showed, but the service did
// not answer the request for the message itself, nor the reload of the
// received history after it. The service lists such a message nowhere the
// next loading reads (it is not "received while logged out"), so it is owed
// by its number and read again, with the session's other gaps, once the
// service answers.
//
// Kept in the settings table (group OWED_RECV_SMS of the user, one row of
// the numbers, oldest first, separated by spaces), so that a run that ends
// while the service is away leaves them owed to the next login.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CQDBManager;

// More than this many go to a reading of the whole history instead.
inline constexpr std::size_t kMaxOwedReceivedMessages = 200;

// The numbers a stored row holds: record numbers (1 to 19 digits, above 0)
// separated by spaces, each once, at most kMaxOwedReceivedMessages; anything
// else in the row is dropped.
std::vector<int64_t> ParseOwedReceivedMessages(std::string_view row);
std::string FormatOwedReceivedMessages(const std::vector<int64_t> &numbers);

// Owes the message to the database's user. False when it cannot be kept
// (the list is full or the row cannot be written).
bool OweReceivedMessage(CQDBManager &db, int64_t llSmsLogNo);
std::vector<int64_t> OwedReceivedMessages(CQDBManager &db);
// The message is stored, or the service holds no such message.
void ReceivedMessageSettled(CQDBManager &db, int64_t llSmsLogNo);
