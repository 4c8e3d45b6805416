// The call-memo editor without its window: what it shows for a memo, whether
// the user has typed something not yet saved, and what a save sends and
// stores. The window (CCallMemoInputDlg) reads its controls into
// CallMemoEditorInput and shows what comes back.
#pragma once

#include "call_memo_editor_rules.h"
#include "call_records.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class CDailyLog;
class CQDBManager;

// The facade's memo requests (CCallLogService), kept behind an interface so
// the editor is tested without the service.
class ICallMemoRequests {
public:
    // The error detail of a shared-memo request that the loss of the
    // service's link cut: whether it reached the service is known once the
    // link is back and the shared memos were read again.
    static constexpr int kDetailLinkDown = -1001;

    virtual ~ICallMemoRequests() = default;
    virtual int EditCallMemo(int nMemoType, int64_t llCallMemoNo, const std::string &strTitle,
                             const std::string &strText, int *pnErrDetail) = 0;
    virtual int NewCallMemo(int nMemoType, int64_t llCallLogNo, const std::string &strTitle,
                            const std::string &strText, int64_t *pllNewCallMemoNo, int *pnErrDetail) = 0;
};

struct CallMemoEditorInput {
    int nKind = 2;
    // strText: line breaks of any form; the editor fills it and saves it
    // with CR LF.
    std::string strTitle, strText, strAuthor, strAge;
    std::string strClassRow;  // the class list's selected text
    int nProgressRow = 0;
    bool operator==(const CallMemoEditorInput &) const = default;
};

struct CallMemoEditorView {
    CallMemoEditorInput input;
    std::vector<std::string> authors;  // the author list's rows
    bool bKindEnabled = true;
};

struct CallMemoSaveResult {
    bool bSaved = false;
    std::string strMessage;  // shown when not empty
    std::optional<CallMemoField> focus;
    bool bSideStored = false;  // class or progress written: the lists reload
};

class CCallMemoEditorCore {
public:
    CCallMemoEditorCore(CQDBManager &db, CDailyLog &log, ICallMemoRequests &requests);

    void SetCallClassNames(std::map<int, std::string> names) { m_classNames = std::move(names); }
    const std::map<int, std::string> &CallClassNames() const { return m_classNames; }

    // Fills the editor for a memo (record null for a new one).
    CallMemoEditorView SetCallMemoData(int64_t llCallMemoNo, int64_t llCallLogNo, const CCallMemoTbData *pRecord);
    // The call's current class, re-read (also after the class names change).
    int InitCallClass();

    // True when the window's input differs from what it was filled with.
    bool HasUnsavedInput(const CallMemoEditorInput &current) const { return m_bFilled && current != m_filled; }

    CallMemoSaveResult Save(const CallMemoEditorInput &in);

    int64_t CallMemoNo() const { return m_llCallMemoNo; }
    int64_t CallLogNo() const { return m_llCallLogNo; }
    int CallClass() const { return m_nCallClass; }
    int Progress() const { return m_nProgress; }

private:
    CQDBManager &m_db;
    CDailyLog &m_log;
    ICallMemoRequests &m_requests;
    std::map<int, std::string> m_classNames;
    int64_t m_llCallMemoNo = 0;
    int64_t m_llCallLogNo = 0;
    int m_nCallClass = 0;
    int m_nProgress = 0;
    CallMemoEditorInput m_filled;
    bool m_bFilled = false;
};
