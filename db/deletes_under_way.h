// The calls and messages a deletion is taking from the service whose rows
// here are not deleted yet. The service's delete and ours cannot stand in one
// transaction, and ours are committed a batch at a time: a run cut between
// them (the program killed, the power gone) would leave rows here that the
// service no longer holds, which nothing the next login reads would remove.
// So before the service is asked to delete a batch, the batch's numbers are
// kept in the settings table (group DELETING_CALLS or DELETING_SMS of the
// user, a row named by each number), committed; they go in the transaction
// that deletes the batch's rows here. Numbers found at the next login were
// left by a run cut short: the login asks the service about each, deletes
// here what the service no longer holds and keeps what it still holds.
#pragma once

#include <cstdint>
#include <vector>

class CQDBManager;

enum class DeletedHistory { Calls, Messages };

// Keeps the numbers for the database's user, committed at once. False when
// they could not be kept.
bool MarkDeletesUnderWay(CQDBManager &db, DeletedHistory kind, const std::vector<int64_t> &numbers);
// Lets the numbers go; inside the caller's transaction, when one is open.
void DeletesDone(CQDBManager &db, DeletedHistory kind, const std::vector<int64_t> &numbers);
// The numbers kept for the database's user, ascending; names that are not
// record numbers are passed by.
std::vector<int64_t> DeletesUnderWay(CQDBManager &db, DeletedHistory kind);
