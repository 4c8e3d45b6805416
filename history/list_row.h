// One row of a paged list as the window draws it, and where the rows come
// from. The list asks only for the count it needs and the rows it shows, so
// a page costs what is on the screen, whatever the list holds.
#pragma once

#include <string>

// List types of the paged list.
inline constexpr int QLISTITEM_TYPE_CALLLOG = 1;
inline constexpr int QLISTITEM_TYPE_SMSLOG = 2;
inline constexpr int QLISTITEM_TYPE_CALLMEMO = 3;
inline constexpr int QLISTITEM_TYPE_TODOMEMO = 4;

struct ListRowView {
    int nType = 0;
    int nHeadBitmap = 0;          // kind icon; 0 none
    bool bHasMemo = false;        // the small memo icon of a call
    std::string strPeerText;      // may hold "\r\n" (a name over a number)
    std::string strTimeText;      // "YYYY-MM-DD(w) HH:MM:SS"
    std::string strClockText;     // "오후 02:05:09"
    std::string strContentText;   // summary, message or memo text
    std::string strClassText;
    std::string strProgressText;
    int nRecordFileState = -1;    // record_retention.h
    int nAiKind = 0;              // 1 AI recording, 2 AI memo
    int nRecordState = -1;        // 0 start, 1 stop, 2 start disabled, else none
    int nCallClass = 0;
    // Call-memo rows: the pictures of their three small buttons (1102
    // delete, 1103 edit, 1104 without a place); 0 none.
    int nImageSub0Bitmap = 0;
    int nImageSub1Bitmap = 0;
    int nImageSub2Bitmap = 0;
    // Message rows: the message's kind (5 failed, 6 reserved) and whether
    // it carries pictures.
    int nSmsKind = 0;
    bool bHasPictures = false;
};

class IListRowSource {
public:
    virtual ~IListRowSource() = default;
    // The number of rows, counted no further than nLimit: min(count,
    // nLimit); 0 or less counts them all.
    virtual int CountRows(int nLimit) = 0;
    // Rows nFirst .. nFirst + nCount - 1 are the page to show: a source that
    // reads its rows by pages reads this one. Returns how many there are
    // (fewer when the list has shrunk since it was counted).
    virtual int ShowRows(int nFirst, int nCount) = 0;
    // A row of the page shown (nFirst <= index < nFirst + the shown count).
    virtual const ListRowView &Row(int index) = 0;
};
