// To-do memos and their sticky notes.
#pragma once

#include "record_list.h"

#include <string>

// One row of TodoMemo.
class CTodoMemoTbData {
public:
    void Copy(const CTodoMemoTbData* src)
    {
        if (src)
            *this = *src;
    }
    void Clear() { *this = CTodoMemoTbData{}; }
    bool operator==(const CTodoMemoTbData&) const = default;

    std::string m_strUserID;
    int m_nTodoMemoNo = 0;
    std::string m_strTodoMemo;
    std::string m_strPeerPhone;  // always stored empty
    std::string m_strCallTitle;  // always stored empty
    int m_nIsPopup = 0;
    int m_nBgColorIdx = 0;
    int m_nPosX = 0;
    int m_nPosY = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::string m_strInsTime;
    std::string m_strModTime;
};

class CTodoMemoTbDataList : public CRecordList<CTodoMemoTbData> {};
