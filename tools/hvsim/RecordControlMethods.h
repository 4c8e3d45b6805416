// RecordStart (108) and RecordStop (109): the user starts or stops the
// recording of a live call of one of the account's lines.
#pragma once

namespace hvsim {

class MethodTable;

void RegisterRecordControlMethods(MethodTable &table);

} // namespace hvsim
