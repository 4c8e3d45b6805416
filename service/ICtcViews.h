// What click-to-call needs of windows: the announcement's texts before its
// timer shows it, and the dial pad and message recipients to empty after an
// accepted request. The main window implements it; tests fake it.
#pragma once

#include <string>

struct CtcAnnouncement {
    int nCidType = 0;            // 1 native window, 2 page window
    std::string strCalleeLine;   // "name (02-1234-5678)", the name isolated, or the dashed number
    std::string strOrgLine;      // company / team / title of the book entry, each isolated
    std::string strCalleeName;   // the name alone, or ""
    std::string strCalleePhone;  // the dashed callee number
    std::string strMent;         // the announcement naming the caller line
};

class ICtcViews {
public:
    virtual ~ICtcViews() = default;
    // Texts of the announcement window of the type; its timer shows it.
    virtual void CtcAnnounce_SetInfo(const CtcAnnouncement &info) = 0;
    // Empties the dial pad's number box and the message panel's recipients.
    virtual void ClearDialNumberAndRecipients() = 0;
};
