// SyncRecordData (131): the service sends the recording records of one of
// the account's lines again, as SyncRecord events to the asking client.
#pragma once

namespace hvsim {

class MethodTable;

void RegisterRecordSyncMethod(MethodTable &table);

} // namespace hvsim
