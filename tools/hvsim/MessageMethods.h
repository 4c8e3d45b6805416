// The message methods that read and change single messages and the scheduled
// ones, over the account's one message store (MessageHistory.h); the list
// counts, absence list and deletes are among the history methods.
#pragma once

namespace hvsim {

class MethodTable;

// GetRecvPhone (13), CancelReserveSMS (23), GetSmsList (35), GetSms (39),
// GetMmsData (88), GetReserveSMS (97), EditReserveLMS (111),
// CancelReserveLMS (112), GetReserveLMS (113), EditReserveExSMS (114).
void RegisterMessageMethods(MethodTable &table);

} // namespace hvsim
