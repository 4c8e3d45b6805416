// The plain call-setting file "ZRUC0101" (userdata/CallSettingFile), as the
// data server's copy is read after its decryption. What was read must write
// back and read again the same (the settings window saves what it showed),
// unless a value held bytes that are not CP949: the reader keeps those as
// they came rather than lose the value.
#include "CallSettingFile.h"
#include "FuzzInput.h"
#include "FuzzScratch.h"
#include "cp949.h"

#include <algorithm>
#include <cstdint>

namespace {

bool IsCp949Text(const std::string &value)
{
    return Cp949ToUtf8(Utf8ToCp949(value)) == value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CDailyLog &log = fuzz::Scratch().Log();
    const std::string path = fuzz::Scratch().WriteFile("zruc-in", data, size);
    CUserCallSettingData settings;
    if (ReadCallSettingFile(path, settings, log) != 0)
        return 0;
    if (!std::all_of(settings.m_strCallTransNos.begin(), settings.m_strCallTransNos.end(), IsCp949Text) ||
        !std::all_of(settings.m_strMyLmsMsgs.begin(), settings.m_strMyLmsMsgs.end(), IsCp949Text))
        return 0;
    const std::string again = fuzz::Scratch().PathOf("zruc-again");
    fuzz::Require(WriteCallSettingFile(again, settings, log) == 0, "settings read from a file cannot be written");
    CUserCallSettingData reread;
    fuzz::Require(ReadCallSettingFile(again, reread, log) == 0, "written settings cannot be read");
    fuzz::Require(reread.m_strCallTransNos == settings.m_strCallTransNos &&
                      reread.m_strMyLmsMsgs == settings.m_strMyLmsMsgs,
                  "settings change when written and read again");
    return 0;
}
