// The control methods that send: click-to-call SendCTC (5), the pending
// recipient and attachment lists SetRecvPhone (12), RemoveAllRecvPhone (15),
// SetMmsFile (89), RemoveAllMmsFile (91), and the sends SendSMS (16),
// SendReserveSMS (21), SendMMS (92), SendReserveLMS (110).
//
// A send checks, in this order: the login (2000), a fault an operator asked
// for (its result), recipients (4001), text (4003), length (4006: short 80,
// long 2000 bytes), the sending line (4005: none of the account's, or not
// allowed to send), its quota (4004: fewer left than recipients). Then one
// message per recipient is stored and counted; its delivery result follows
// as an MMS event (Sending.h). SendCTC stores an outgoing call and streams
// the CTC events: the caller line rings (201), then the callee (200).
#pragma once

namespace hvsim {

class MethodTable;

void RegisterSendingMethods(MethodTable &table);

} // namespace hvsim
