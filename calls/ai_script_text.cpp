/*
 * Prepares a transcript for saving without touching the disk: whether it may be saved, where the
 * dialog starts, the file name and the contents. The name and the header both take the call's
 * direction from IsOutgoing, so they agree on caller and callee. The text is built in UTF-8 with
 * plain "\n", then FileLines and Utf8ToCp949 convert it, in that order.
 */
#include "ai_script_text.h"

#include "cp949.h"
#include "web_text.h"

namespace {

constexpr char kNoPermission[] = "레코딩 다운로드 권한이 없습니다.\n관리자에게 문의하시기 바랍니다.";

bool IsOutgoing(const AIScriptWindowFields &fields) { return fields.nCallKind == 2; }

// The text's own line breaks as the file's: "\r\n".
std::string FileLines(std::string text)
{
    // An existing "\r\n" is kept and a lone "\n" gains its "\r"; either way pos += 2 lands behind
    // the pair, so no break is handled twice. "a\nb\r\nc" becomes "a\r\nb\r\nc".
    for (size_t pos = 0; (pos = text.find('\n', pos)) != std::string::npos; pos += 2) {
        if (pos > 0 && text[pos - 1] == '\r')
            --pos;
        else
            text.insert(pos, 1, '\r');
    }
    return text;
}

} // namespace

ScriptSaveRefusal CheckScriptSave(int nRecordPermission, int nGetRecordTextResult)
{
    // Tested first, so a line without the permission gets this message whatever the transcript's
    // result is.
    if (nRecordPermission < 2)
        return {kNoPermission, false};
    switch (nGetRecordTextResult) {
    case 200:
        return {};
    case 201:
        return {"텍스트로 변환되지 않았습니다.\n변환 후 다시 시도해주시기 바랍니다.", true};
    case 301:
        return {"다운로드 권한이 없습니다.\n관리자에게 문의해주시기 바랍니다.", true};
    default:
        return {"다운로드 중 오류가 발생하였습니다.(" + std::to_string(nGetRecordTextResult) + ")", true};
    }
}

std::string ScriptSaveFolder(const std::string &strStored, const std::string &strDocuments,
                             const std::string &strDesktop)
{
    for (const std::string *folder : {&strStored, &strDocuments, &strDesktop}) {
        if (folder->empty())
            continue;
        return folder->back() == '/' ? *folder : *folder + "/";
    }
    return "/";
}

std::string ScriptSaveFileName(const AIScriptWindowFields &fields)
{
    std::string time;
    // "2024-01-02 10:20:30" becomes "2024-01-02_102030".
    for (const char c : fields.strCallTime) {
        if (c != ':')
            time += c == ' ' ? '_' : c;
    }
    const std::string &caller = IsOutgoing(fields) ? fields.strUserPhone : fields.strPeerPhone;
    const std::string &callee = IsOutgoing(fields) ? fields.strPeerPhone : fields.strUserPhone;
    std::string name = time + "_" + caller + "_" + callee + "-" + std::to_string(fields.nIndex) + ".txt";
    for (char &c : name) {
        // The cast matters where char is signed: bytes of UTF-8 text from 0x80 up would be
        // negative there and be replaced as control bytes.
        if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '_';
    }
    return name;
}

std::string ScriptSaveText(const AIScriptWindowFields &fields, const CScriptTbDataList &script)
{
    // The other party appears under the title when there is one; the file name uses the phone
    // number regardless.
    const std::string &other = fields.strTitle.empty() ? fields.strPeerPhone : fields.strTitle;
    const std::string &caller = IsOutgoing(fields) ? fields.strUserPhone : other;
    const std::string &callee = IsOutgoing(fields) ? other : fields.strUserPhone;
    std::string text = "발신번호 : " + caller + "\n수신번호 : " + callee + "\n통화일시 : " + fields.strCallTime +
                       "\n" + std::string(60, '-') + "\n";
    // Types other than the user's are the other party's: a transcript only
    // knows two speakers.
    const int nUserType = IsOutgoing(fields) || fields.bAiMemo ? 2 : 4;
    bool bFirst = true;
    int nPrevType = 0;
    for (const auto &line : script.m_listData) {
        // bFirst gives the first line its empty line below the dashes even if its type is 0, the
        // starting value of nPrevType.
        if (bFirst || line->m_nType != nPrevType)
            text += "\n";
        bFirst = false;
        nPrevType = line->m_nType;
        text += (line->m_nType == nUserType ? std::string("나") : other) + " : " +
                BrToLineBreaks(line->m_strScript) + "\n";
    }
    return FileLines(text);
}

std::string ScriptSaveFileBytes(const AIScriptWindowFields &fields, const CScriptTbDataList &script)
{
    return Utf8ToCp949(ScriptSaveText(fields, script));
}
