// The transcript as a text file the user keeps (the window's text-download
// button): which checks come first, the starting folder, the file name and
// the contents. No wx; the window asks for the file and writes it.
#pragma once

#include "IRecordUi.h"
#include "call_records.h"

#include <string>

inline constexpr char kScriptSaveGroup[] = "USERDATA";
inline constexpr char kScriptSaveKey[] = "Script_LastSavePath";

// The message that stops a save before the file dialog ("" to go on): the
// line's recording permission first, then the transcript's result.
struct ScriptSaveRefusal {
    std::string message;
    bool bError = false; // error icon; otherwise information
};
ScriptSaveRefusal CheckScriptSave(int nRecordPermission, int nGetRecordTextResult);

// The dialog's starting folder, ending with "/": the stored last folder,
// else the first of the fallbacks that is not empty, else "/".
std::string ScriptSaveFolder(const std::string &strStored, const std::string &strDocuments,
                             const std::string &strDesktop);

// "<time>_<caller>_<callee>-<index>.txt" with ":" taken out of the call
// time and blanks made "_"; a "/" or control byte, which would leave the
// chosen folder or spoil the name, becomes "_" too.
std::string ScriptSaveFileName(const AIScriptWindowFields &fields);

// The file's text, lines ending CR LF: the header (caller, callee, call
// time, 60 dashes) and every transcript line, an empty line before each
// change of speaker.
std::string ScriptSaveText(const AIScriptWindowFields &fields, const CScriptTbDataList &script);

// The file's bytes: that text in the program's code page (CP949), as every
// transcript file the program writes.
std::string ScriptSaveFileBytes(const AIScriptWindowFields &fields, const CScriptTbDataList &script);
