// A reserved message's row buttons as the main window serves them: the
// service's reservations, the messages recorded on this PC, the boxes and
// the compose panel.
#pragma once

#include "reserved_row_commands.h"

class CHalvickDlg;

// Keeps nothing between calls but two references, so no copy of a message is held here that could
// go stale.
class CMainReservedRowHost final : public IReservedRowHost {
public:
    // Both arguments are kept by reference and must outlive this object. On the history page
    // HostHolder declares m_historyHost ahead of m_smsService, which contains this host, so the
    // boxes are built first and destroyed last.
    CMainReservedRowHost(CHalvickDlg &dlg, IHistoryHost &boxes) : m_dlg(dlg), m_boxes(boxes) {}

    int GetReserveLms(int nSmsType, int64_t llSmsLogNo, CSmsLogTbData &detail) override;
    // Both numbers are int64_t, so the compiler accepts them swapped: the message's number goes
    // before its group's.
    int CancelReserveLms(int nSmsType, const std::string &strCallerPhone, int64_t llSmsLogNo,
                         int64_t llReserveGroupNo) override;
    int GetSms(int64_t llSmsLogNo, CSmsLogTbData &detail, int &nError) override;
    void GroupMembers(int64_t llSmsLogNo, std::set<int64_t> &members,
                      std::map<std::string, std::string> &names) override;
    void GroupMessages(int64_t llSmsLogNo, std::set<int64_t> &messages) override;
    bool Ask(const std::string &question) override;
    void Box(const std::string &text, HistoryBox kind) override;
    void Log(const std::string &line) override;
    void EndReserveEditMode() override;
    void BeginReserveEdit(int nSmsType, const std::set<int64_t> &numbers, const std::string &strText) override;
    void AddressOne(const std::string &strLabel, const std::string &strPhone) override;
    void AddressMembers(const std::vector<std::pair<std::string, std::string>> &members) override;
    void ReloadReserved() override;

private:
    CHalvickDlg &m_dlg;
    // Held as the interface, so the commands are not tied to one page's boxes.
    IHistoryHost &m_boxes;
};
