/*
 * Fills the memo editor from a record and the database, and saves what comes back in two steps.
 * SetCallMemoData keeps a copy of what it filled in, against which HasUnsavedInput compares the
 * window's input. Save first sends title and text to the service, and only when that succeeds
 * writes class, progress, author and age to the local tables. m_nCallClass and m_nProgress hold
 * the last known values, so that Save can tell which of them changed.
 */
#include "CCallMemoEditorCore.h"

#include "CQDBManager.h"
#include "daily_log.h"
#include "text_util.h"

namespace {

// After the numbers of a request that the link's loss cut: the memo stays in
// the editor, and the list shows what the service kept once it is read again.
constexpr char kLinkLostAdvice[] =
    "\n\n서버와의 연결이 끊어져 요청이 처리되었는지 알 수 없습니다.\n서버와 다시 연결되면 공유 통화메모를 다시 "
    "내려받습니다. 통화메모 목록에서 확인한 뒤 반영되지 않았으면 다시 저장하십시오.";

} // namespace

CCallMemoEditorCore::CCallMemoEditorCore(CQDBManager &db, CDailyLog &log, ICallMemoRequests &requests)
    : m_db(db), m_log(log), m_requests(requests)
{
}

CallMemoEditorView CCallMemoEditorCore::SetCallMemoData(int64_t llCallMemoNo, int64_t llCallLogNo,
                                                         const CCallMemoTbData *pRecord)
{
    const CCallMemoTbData record = pRecord ? *pRecord : CCallMemoTbData{};
    m_llCallMemoNo = llCallMemoNo;
    m_llCallLogNo = llCallLogNo;

    CallMemoEditorView view;
    std::optional<int> lastKind;
    int nLast = 0;
    // lastKind stays empty when the setting can't be read, which keeps "none stored" apart from a
    // stored 0.
    if (m_db.SysConfig_GetInt(m_db.GetUserID(), "DEFAULT_OPT", "LastUsingMemoType", &nLast) == DBRET_OK)
        lastKind = nLast;
    view.input.nKind = InitialCallMemoKind(record.m_nMemoType, lastKind);
    view.input.strTitle = record.m_strMemoTitle;
    view.input.strText = CrLfLineBreaks(record.m_strMemo);
    // Progress is also the row number in the window's list, so a stored value outside 1 to 3, such
    // as 7, becomes 0.
    m_nProgress = (record.m_nProgress >= 1 && record.m_nProgress <= 3) ? record.m_nProgress : 0;
    view.input.nProgressRow = m_nProgress;
    view.input.strAuthor = record.m_strEditor;
    view.authors = LoadRecentAuthors(m_db, m_db.GetUserID());
    const bool bNew = llCallMemoNo <= 0;
    // A new memo starts with the first of the recent authors; an existing one keeps its own, even
    // when that is empty.
    if (bNew && !view.authors.empty())
        view.input.strAuthor = view.authors.front();
    view.input.strAge = record.m_strAge;
    view.bKindEnabled = bNew;

    InitCallClass();
    // Class is compared as the text of its row, so this must match what the list shows as
    // selected, leading space included; otherwise an untouched memo would count as changed.
    const auto named = m_classNames.find(m_nCallClass);
    view.input.strClassRow = named != m_classNames.end() ? " " + named->second : " 선택안함";
    m_filled = view.input;
    m_bFilled = true;
    return view;
}

// Takes the class from the call when there is one, else from the memo's own side data. A class
// with no name in m_classNames has no row to select and becomes 0: with names for 1 and 2, a
// stored 5 gives 0.
int CCallMemoEditorCore::InitCallClass()
{
    CCallMemoTbData rec;
    rec.m_llCallLogNo = m_llCallLogNo;
    int nClass = 0;
    if (m_llCallLogNo > 0) {
        m_db.CallClass_Get(rec);
        nClass = rec.m_nClass;
    } else if (m_llCallMemoNo > 0) {
        CCallMemoTbData own;
        if (m_db.CallMemoOwnSide_Get(m_llCallMemoNo, own) == DBRET_OK)
            nClass = own.m_nClass;
    }
    const auto named = m_classNames.find(nClass);
    m_nCallClass = (named != m_classNames.end() && !named->second.empty()) ? nClass : 0;
    m_log.WriteF("CCallMemoInputDlg::InitCallClass() 콤보박스 초기화 완료.");
    return m_nCallClass;
}

CallMemoSaveResult CCallMemoEditorCore::Save(const CallMemoEditorInput &input)
{
    // The limit counts, the service gets and the table keeps each line break
    // as CR LF, whatever form the text came in.
    CallMemoEditorInput in = input;
    in.strText = CrLfLineBreaks(in.strText);
    CallMemoSaveResult result;
    // A refused input returns before any request or write, with the field to focus.
    if (const auto refusal = CheckCallMemoInput({in.strTitle, in.strText, in.strAuthor, in.strAge})) {
        result.strMessage = refusal->strMessage;
        result.focus = refusal->focus;
        return result;
    }
    const int nKind = in.nKind == 2 ? 2 : 1;
    int nDetail = 0;
    int64_t llMemoNo = m_llCallMemoNo;
    // A memo number above 0 means edit, otherwise register. Each failure returns with m_bFilled
    // still set, so the typed input goes on counting as unsaved.
    if (m_llCallMemoNo > 0) {
        const int nRet = m_requests.EditCallMemo(nKind, m_llCallMemoNo, in.strTitle, in.strText, &nDetail);
        if (nRet == 1) {
            result.strMessage = CallMemoNotFoundText(in.strTitle, nDetail);
            return result;
        }
        if (nRet != 0) {
            result.strMessage = StringFormat("통화메모 수정 요청에 실패했습니다.\n\n에러번호 = %d (%d)", nRet, nDetail);
            if (nDetail == ICallMemoRequests::kDetailLinkDown)
                result.strMessage += kLinkLostAdvice;
            return result;
        }
    } else {
        const int nRet =
            m_requests.NewCallMemo(nKind, m_llCallLogNo, in.strTitle, in.strText, &llMemoNo, &nDetail);
        // The chosen kind is remembered even when the registration fails.
        m_db.SysConfig_SetInt(m_db.GetUserID(), "DEFAULT_OPT", "LastUsingMemoType", nKind);
        // m_llCallMemoNo is still 0 after a failure, so the next Save registers again. After a
        // lost link the first request may have been processed, which is why the advice sends the
        // user to the list first.
        if (nRet != 0) {
            result.strMessage = StringFormat("통화메모 등록 요청에 실패했습니다.\n\n에러번호 = %d (%d)", nRet, nDetail);
            if (nDetail == ICallMemoRequests::kDetailLinkDown)
                result.strMessage += kLinkLostAdvice;
            return result;
        }
    }
    // The text goes to the service and the log gets its length only.
    m_log.WriteF("CCallMemoInputDlg::OnBnClicked_btnOk() llCallMemoNo=%lld, llCallLogNo=%lld, nKind=%d, "
                 "szMemo(%zu)",
                 static_cast<long long>(llMemoNo), static_cast<long long>(m_llCallLogNo), nKind, in.strText.size());

    CallMemoSide side;
    const int nClass = CallClassOfRow(m_classNames, in.strClassRow);
    // Only a changed class or progress is put into side. Going from progress 2 back to row 0 is a
    // change too and stores 0, whereas an unset optional means no change.
    if (nClass != m_nCallClass) {
        side.nClass = nClass;
        m_nCallClass = nClass;
    }
    const int nProgress = (in.nProgressRow >= 0 && in.nProgressRow <= 3) ? in.nProgressRow : 0;
    if (nProgress != m_nProgress) {
        side.nProgress = nProgress;
        m_nProgress = nProgress;
    }
    // Author and age travel as a pair: an age typed alone goes with an empty author.
    if (!in.strAuthor.empty() || !in.strAge.empty())
        side.authorAndAge = std::make_pair(in.strAuthor, in.strAge);
    StoreCallMemoSide(m_db, m_llCallLogNo, llMemoNo, side);
    if (!in.strAuthor.empty())
        SaveRecentAuthors(m_db, m_db.GetUserID(),
                          RotateRecentAuthors(LoadRecentAuthors(m_db, m_db.GetUserID()), in.strAuthor));
    result.bSaved = true;
    result.bSideStored = side.nClass.has_value() || side.nProgress.has_value();
    // The number a registration returned is taken over, so a further Save edits that memo instead
    // of registering a second one.
    m_llCallMemoNo = llMemoNo;
    m_bFilled = false;
    return result;
}
