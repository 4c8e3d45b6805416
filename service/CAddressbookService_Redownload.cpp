// A whole shared or company book sent again by the service. The service
// streams the book as synchronisation events with no end marker, so the
// stored book is kept until the gathered copy is whole: the stream has been
// quiet for a turn of the batch timer and the copy holds as many groups and
// entries as the service's book (counted as the service answers the request,
// and again only when the copy has changed since and does not match). Then
// the stored book is replaced in one transaction. A copy cut by an outage is
// asked for again once the link is back; a mark in the settings carries the
// request over a restart.
#include "CAddressbookService.h"

#include "AddressbookRecords.h"
#include "CQDBManager.h"
#include "HVDTypes.h"
#include "IAddressbookServiceUi.h"
#include "IServiceUi.h"
#include "ITellane.h"
#include "TellaneResult.h"
#include "app_titles.h"
#include "daily_log.h"
#include "korean_particle.h"
#include "text_util.h"

#include <algorithm>
#include <set>

namespace {
constexpr int kBookShared = 2;
constexpr int kBookCompany = 3;
// The settings group of the marks: name = the book kind, value "1".
constexpr char kPendingGroup[] = "ADDRESSBOOK_RESYNC";
// Quiet turns with a copy that does not match before the book is asked for
// again (another client's change may still be on its way for a turn).
constexpr int kQuietTurnsBeforeAskingAgain = 3;
// Requests made, per attempt of the user's (or per login that takes up an
// unfinished one), before the program gives up and tells the user. A request
// asked again after an outage counts too: a book whose every request ends in
// a lost link is not asked for again and again.
constexpr int kMaxRequests = 3;
// Deeper group chains than this are not walked when counting.
constexpr int kMaxGroupDepth = 64;
// The progress window's scale, as the login's.
constexpr int kRedownloadProgressTotal = 100;
// Entries stored in one slice beside the window's thread (some 0.2 s of the
// engine's work for entries with every text at its limit).
constexpr std::size_t kRedownloadEntriesPerSlice = 1000;

const char *BookName(int nAgType)
{
    return nAgType == kBookShared ? "공유주소록" : nAgType == kBookCompany ? "사내주소록" : "";
}

bool IsGatheredBook(int nAgType) { return nAgType == kBookShared || nAgType == kBookCompany; }
} // namespace

int CAddressbookService::Tellane_ReSyncAddress(int nAgType, bool bAsk)
{
    const std::string strName = BookName(nAgType);
    if (bAsk) {
        int nCount = 0;
        if (m_db.Address_GetCount(nAgType, -1, &nCount) != DBRET_OK)
            nCount = 0;
        const char *format =
            nCount > 500 ? "주소록 건 수가 매우 많아 상당한 시간이 걸릴 수 있습니다.\n(데이터량에 따라 5~10분 "
                           "이상)\n\n현재 화면의 %s을 '%s 다시 내려받기' 하겠습니까?\n(진행률 표시 창에 진행률이 "
                           "멈추더라도 화면을 닫지 마십시오)"
            : nCount > 200 ? "주소록 건 수가 많아 시간이 걸릴 수 있습니다.\n\n현재 화면의 %s을 '%s 다시 내려받기' "
                             "하겠습니까?\n(진행률 표시 창에 진행률이 멈추더라도 화면을 닫지 마십시오)"
                           : "현재 화면의 %s을 '%s 다시 내려받기' 하겠습니까?\n(진행률 표시 창에 진행률이 멈추더라도 "
                             "화면을 닫지 마십시오)";
        char text[768];
        std::snprintf(text, sizeof text, format, strName.c_str(), strName.c_str());
        if (m_ui.MessageBox(text, kProductTitle, IServiceUi::MsgBoxKind::QuestionYesNo) !=
            IServiceUi::MsgBoxAnswer::Yes)
            return 0;
    }
    CAddressbookRedownload &rd = m_sync.Redownload();
    if (IsGatheredBook(nAgType))
        rd.ResetRequests();
    const int nRet = RequestWholeBook(nAgType);
    if (nRet != kTellaneResultOk) {
        WriteLog("CHalvickDlg::Tellane_ReSyncAddress() ERROR. nAgType=%d, nRet=%d", nAgType, nRet);
        char text[512];
        std::snprintf(text, sizeof text, "'%s 다시 내려받기' 요청 실패하였습니다.\n에러번호 = %d", strName.c_str(),
                      nRet);
        std::string strText = text;
        if (nRet == kTellaneErrLinkDown && IsGatheredBook(nAgType)) {
            // The service may have taken the request before the link went:
            // the book is asked for again once it is back.
            rd.MarkLinkLost();
            SetRedownloadPending(nAgType, true);
            strText += "\n\n서버와 다시 연결되면 '" + strName + " 다시 내려받기'를 이어서 합니다.";
        } else if (rd.Kind() == nAgType) {
            rd.End();
        }
        EndRedownloadProgress();
        m_ui.MessageBox(strText, kProductTitle, IServiceUi::MsgBoxKind::QuestionOk);
        return nRet;
    }
    m_pAbUi->Addressbook_Reload(false);
    WriteLog("CHalvickDlg::Tellane_ReSyncAddress() 주소록트리 재로딩 완료. nAgType=%d", nAgType);
    return 0;
}

int CAddressbookService::RequestWholeBook(int nAgType)
{
    // The service goes over the whole book before it answers (seconds for
    // the largest): the pointer shows the program busy until the progress
    // window takes over.
    const CAbWaitCursor wait(*m_pAbUi);
    // The stored rows still carry the user's settings; they are put back
    // onto the copy that replaces them. Kept aside for a whole book, they
    // take the engine a good part of a second: beside the window's thread.
    m_db.RunEngineWork([&] {
        m_db.Address_Backup_LocalOption(nAgType);
        m_db.AddressGroup_Backup_LocalOption(nAgType);
    });
    CAddressbookRedownload &rd = m_sync.Redownload();
    if (IsGatheredBook(nAgType))
        rd.Begin(nAgType);
    int nRet = kTellaneErrBadReply;
    try {
        nRet = m_tellane.ReSyncAddress(static_cast<int16_t>(nAgType));
    } catch (const std::exception &) {
        nRet = kTellaneErrBadReply;
    }
    // Counted whatever came of it: the service may have taken it.
    if (IsGatheredBook(nAgType))
        rd.NoteRequest();
    if (nRet != kTellaneResultOk || !IsGatheredBook(nAgType))
        return nRet;
    SetRedownloadPending(nAgType, true);
    ShowRedownloadProgress(nAgType);
    WriteLog("CHalvickDlg::Tellane_ReSyncAddress() 다시 내려받기 시작. 저장된 주소록은 새 주소록을 다 받을 때까지 "
             "그대로 둠. nAgType=%d, 요청=%d",
             nAgType, rd.Requests());
    // The service queued the whole book's events before it answered: its
    // book is counted now, while the program holds nothing of the copy (the
    // count reads an answer as large as the book), and the copy is checked
    // against this count once the stream is quiet. A turn that comes before
    // the stream has brought anything finds the copy as it was counted and
    // does not count again.
    std::size_t nGroups = 0;
    std::size_t nEntries = 0;
    const bool bCounted = CountServiceBook(nAgType, nGroups, nEntries);
    rd.NoteServiceCount(bCounted, nGroups, nEntries);
    // A book with nothing in it sends no event: the timer looks anyway.
    m_sync.WatchRedownload();
    return nRet;
}

void CAddressbookService::SetRedownloadPending(int nAgType, bool bPending)
{
    const std::string strName = std::to_string(nAgType);
    if (bPending)
        m_db.SysConfig_Set(UserID(), kPendingGroup, strName, "1");
    else
        m_db.SysConfig_Del(UserID(), kPendingGroup, strName);
}

bool CAddressbookService::IsRedownloadPending(int nAgType)
{
    std::string strValue;
    return m_db.SysConfig_Get(UserID(), kPendingGroup, std::to_string(nAgType), strValue) == DBRET_OK &&
           strValue == "1";
}

bool CAddressbookService::CountServiceBook(int nAgType, std::size_t &nGroups, std::size_t &nEntries)
{
    m_bReloadFailed = false;
    nGroups = nEntries = 0;
    std::set<int64_t> seen;
    const std::function<void(int64_t, int)> walk = [&](int64_t llAgNo, int nDepth) {
        // Counted as the answer is read: the copy is held meanwhile, and the
        // book's answer read whole would take several times the book again.
        try {
            if (const std::optional<std::size_t> n =
                    m_tellane.CountAddressDataList(static_cast<int16_t>(nAgType), Int64ToString(llAgNo)))
                nEntries += *n;
            else if (m_tellane.GetLastResult() != kTellaneResultOk)
                m_bReloadFailed = true;
        } catch (const std::exception &) {
            m_bReloadFailed = true;
        }
        if (m_bReloadFailed)
            WriteLog("CHalvickDlg::Tellane_ReSyncAddress() ERROR. 주소록 수를 세지 못함. nLastResult=%d",
                     m_tellane.GetLastResult());
        HVDList list;
        if (m_bReloadFailed || nDepth >= kMaxGroupDepth)
            return;
        if (!FetchList(true, nAgType, llAgNo, list, "Tellane_ReSyncAddress"))
            return;
        for (const HVDObject &element : *list) {
            const auto item = HVDAs<HVDAddressGroupData>(element);
            if (!item)
                continue;
            const AddressGroupItem g = GroupFromItem(*item);
            if (g.llAgNo < 1 || !seen.insert(g.llAgNo).second)
                continue;
            ++nGroups;
            walk(g.llAgNo, nDepth + 1);
            if (m_bReloadFailed)
                return;
        }
    };
    walk(0, 0);
    return !m_bReloadFailed;
}

void CAddressbookService::OnRedownloadQuiet()
{
    CAddressbookRedownload &rd = m_sync.Redownload();
    if (!rd.Active())
        return;
    const int nAgType = rd.Kind();
    if (rd.LinkLost()) {
        EndRedownloadProgress();
        WriteLog("CHalvickDlg::Tellane_ReSyncAddress() 받는 중 연결이 끊김. 연결되면 다시 요청함. nAgType=%d, "
                 "받은 그룹=%zu, 받은 주소록=%zu",
                 nAgType, rd.GroupCount(), rd.EntryCount());
        return;
    }
    if (rd.Overflowed()) {
        GiveUpRedownload(nAgType, 0);
        return;
    }
    // The copy is checked against the service's last count. The book is
    // counted again when that count failed, or when the copy does not match
    // it and has changed since (the service's book changed during the
    // stream); a copy that has not changed since (the stream has not begun)
    // is not worth another count.
    if (!rd.ServiceCounted() || (!rd.MatchesServiceCount() && rd.ChangedSinceCount())) {
        std::size_t nCountedGroups = 0;
        std::size_t nCountedEntries = 0;
        const bool bCountedNow = CountServiceBook(nAgType, nCountedGroups, nCountedEntries);
        rd.NoteServiceCount(bCountedNow, nCountedGroups, nCountedEntries);
    }
    const bool bCounted = rd.ServiceCounted();
    const std::size_t nGroups = rd.ServiceGroupCount();
    const std::size_t nEntries = rd.ServiceEntryCount();
    if (bCounted && nGroups == rd.GroupCount() && nEntries == rd.EntryCount()) {
        ReplaceWithRedownload();
        return;
    }
    rd.NoteMismatch();
    WriteLog("CHalvickDlg::Tellane_ReSyncAddress() 아직 다 받지 못함. nAgType=%d, 서버 조회=%d, 서버 그룹=%zu, 서버 "
             "주소록=%zu, 받은 그룹=%zu, 받은 주소록=%zu, 횟수=%d",
             nAgType, bCounted ? 1 : 0, nGroups, nEntries, rd.GroupCount(), rd.EntryCount(), rd.MismatchTurns());
    if (rd.MismatchTurns() < kQuietTurnsBeforeAskingAgain) {
        m_sync.WatchRedownload();
        return;
    }
    AskForBookAgain(nAgType);
}

void CAddressbookService::AskForBookAgain(int nAgType)
{
    CAddressbookRedownload &rd = m_sync.Redownload();
    if (rd.Requests() >= kMaxRequests) {
        GiveUpRedownload(nAgType, 0);
        return;
    }
    WriteLog("CHalvickDlg::Tellane_ReSyncAddress() 다시 요청. nAgType=%d", nAgType);
    const int nRet = RequestWholeBook(nAgType);
    if (nRet == kTellaneResultOk)
        return;
    if (nRet == kTellaneErrLinkDown) {
        // Asked again once the link is back (or at the next login).
        rd.MarkLinkLost();
        EndRedownloadProgress();
        WriteLog("CHalvickDlg::Tellane_ReSyncAddress() 연결이 없어 요청하지 못함. nAgType=%d", nAgType);
        return;
    }
    GiveUpRedownload(nAgType, nRet);
}

void CAddressbookService::GiveUpRedownload(int nAgType, int nRet)
{
    CAddressbookRedownload &rd = m_sync.Redownload();
    WriteLog("CHalvickDlg::Tellane_ReSyncAddress() ERROR. 다시 내려받기를 마치지 못함. 저장된 주소록은 그대로 둠. "
             "nAgType=%d, nRet=%d, 받은 주소록=%zu, 초과=%d",
             nAgType, nRet, rd.EntryCount(), rd.Overflowed() ? 1 : 0);
    rd.End();
    SetRedownloadPending(nAgType, false);
    EndRedownloadProgress();
    const std::string strName = BookName(nAgType);
    ShowMessage("'" + strName + " 다시 내려받기'를 마치지 못했습니다.\n저장되어 있던 " +
                WithParticle(strName, KoreanParticle::EunNeun) + " 그대로 있습니다.\n\n주소록에서 '" + strName +
                " 다시 내려받기'를 다시 해 주십시오.\n에러번호 = " + std::to_string(nRet));
}

void CAddressbookService::ReplaceWithRedownload()
{
    CAddressbookRedownload &rd = m_sync.Redownload();
    const int nAgType = rd.Kind();
    const std::size_t nGroups = rd.GroupCount();
    const std::size_t nEntries = rd.EntryCount();
    int nFailed = DBRET_OK;
    const auto check = [&](int nRet) {
        if (nRet != DBRET_OK && nFailed == DBRET_OK)
            nFailed = nRet;
    };
    {
        // The old book's removal and the copy's store take the engine many
        // seconds at the largest sizes: they run beside the window's thread
        // in slices, inside the one transaction, the progress window
        // advancing between the slices. Each entry stored is let go at once:
        // a copy that cannot be stored is given up whole.
        m_pAbUi->Progress_SetText("처리 중입니다. 기다려 주십시오.");
        const int nFromPos = std::clamp(m_sync.ProgressPos(), 0, kRedownloadProgressTotal);
        CDbTransaction tx(m_db, "CHalvickDlg::Tellane_ReSyncAddress()");
        m_db.RunEngineWork([&] {
            check(m_db.Address_DelAll(nAgType));
            check(m_db.AddressGroup_DelAll(nAgType));
            for (const auto &[no, group] : rd.Groups())
                check(m_db.AddressGroup_Add(group));
        });
        std::size_t nStored = 0;
        while (nFailed == DBRET_OK && rd.EntryCount() > 0) {
            m_db.RunEngineWork([&] {
                for (std::size_t n = 0; n < kRedownloadEntriesPerSlice && rd.EntryCount() > 0; ++n, ++nStored)
                    check(m_db.Address_Add(rd.TakeFirstEntry()));
            });
            m_pAbUi->Progress_SetPos(
                nFromPos + static_cast<int>((kRedownloadProgressTotal - nFromPos) * nStored / std::max<std::size_t>(1, nEntries)));
        }
        m_db.RunEngineWork([&] {
            check(m_db.AddressGroup_Reapply_LocalOption(nAgType));
            check(m_db.Address_Reapply_LocalOption(nAgType));
        });
        if (nFailed != DBRET_OK || !tx.Commit()) {
            tx.Rollback();
            if (nFailed == DBRET_OK)
                nFailed = DBRET_SQL_ERROR;
        }
    }
    if (nFailed != DBRET_OK) {
        GiveUpRedownload(nAgType, nFailed);
        return;
    }
    WriteLog("CHalvickDlg::Tellane_ReSyncAddress() 다시 내려받기 완료. nAgType=%d, 그룹=%zu, 주소록=%zu", nAgType, nGroups,
             nEntries);
    rd.End();
    SetRedownloadPending(nAgType, false);
    m_pAbUi->Addressbook_Reload(false);
    WriteLog("CHalvickDlg::Tellane_ReSyncAddress() 주소록트리 재로딩 완료. nAgType=%d", nAgType);
    EndRedownloadProgress();
    ResumePendingRedownload();
}

void CAddressbookService::OnRedownloadLinkLost()
{
    m_sync.Redownload().MarkLinkLost();
    EndRedownloadProgress();
}

void CAddressbookService::OnRedownloadLinkBack()
{
    CAddressbookRedownload &rd = m_sync.Redownload();
    if (!rd.Active()) {
        ResumePendingRedownload();
        return;
    }
    // What came before the outage may lack events that were lost with it.
    AskForBookAgain(rd.Kind());
}

void CAddressbookService::ResumePendingRedownload()
{
    CAddressbookRedownload &rd = m_sync.Redownload();
    if (rd.Active()) {
        // A copy still coming is left alone; one an outage cut is asked for.
        if (rd.LinkLost()) {
            rd.ResetRequests();
            AskForBookAgain(rd.Kind());
        }
        return;
    }
    for (const int nAgType : {kBookShared, kBookCompany}) {
        if (!IsRedownloadPending(nAgType))
            continue;
        WriteLog("CHalvickDlg::Tellane_ReSyncAddress() 마치지 못한 다시 내려받기를 이어서 함. nAgType=%d", nAgType);
        rd.ResetRequests();
        AskForBookAgain(nAgType);
        return;
    }
}

void CAddressbookService::ForgetRedownload()
{
    m_sync.Redownload().End();
    EndRedownloadProgress();
}

void CAddressbookService::ShowRedownloadProgress(int nAgType)
{
    // The events' handlers advance it as the book comes (to 20 or 30 for a
    // group, from 24 or at 35 for the entries); the store takes it to the end.
    m_ui.Progress_Begin(kRedownloadProgressTotal, "서버로부터 데이터 불러오는 중 ...", nAgType == kBookShared ? 20 : 30);
    m_bRedownloadProgress = true;
}

void CAddressbookService::EndRedownloadProgress()
{
    if (!m_bRedownloadProgress)
        return;
    m_bRedownloadProgress = false;
    m_ui.Progress_End();
}
