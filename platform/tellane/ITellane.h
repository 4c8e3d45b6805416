// The operator control as the program calls it: the control's methods with
// their names and argument kinds. A status result of 200 means success; after
// any other result GetLastResult gives the detail of the failure on the
// calling thread. Calls are synchronous and come from the main thread and the
// recording download thread; every implementation is safe for that.
//
// Failures of the call itself (the service cannot be reached, or its answer
// cannot be used): a status method returns the detail code (TellaneResult.h)
// unless its descriptor names another value, a text method "", a list method
// no data; GetLastResult then gives the detail code.
#pragma once

#include "TellaneAddressFields.h"
#include "TellaneMyInfoRules.h"
#include "TellaneValue.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class ITellane {
public:
    virtual ~ITellane() = default;

    // 1: starts a login; 200 accepted (the Login event confirms it).
    virtual int32_t Login(int32_t nServerType, const std::string &strAuthKey, const std::string &strUserID,
                          const std::string &strUserPassword) = 0;
    // 2: ends the login held at another PC and logs in here; 200 on success.
    virtual int32_t LoginKickOut() = 0;
    // 3
    virtual void Logout() = 0;
    // 5: click-to-call: rings the caller line, then the callee; 200 accepted
    // (the CTC events follow).
    virtual int32_t SendCTC(const std::string &strCallerPhone, const std::string &strCalleePhone) = 0;
    // 6: the user's lines (HVDUserPhoneData); no data or empty when none.
    virtual HVDList GetUserPhoneList() = 0;
    // 7: calls that reached the user's lines while logged out (HVDCallData).
    virtual HVDList GetAbsenceCallList() = 0;
    // 8: messages that arrived while logged out (HVDSmsData).
    virtual HVDList GetAbsenceSmsList() = 0;
    // 12: adds a number to the pending recipient list; 200 added.
    virtual int32_t SetRecvPhone(const std::string &strPhone) = 0;
    // 13: the message numbers of the recipients of the last scheduled send
    // (HVDRecvPhoneData "smsLogNo"), in the order of the send.
    virtual HVDList GetRecvPhone() = 0;
    // 15: empties the pending recipient list; 200 done.
    virtual int32_t RemoveAllRecvPhone() = 0;
    // 16: a short message to the pending recipients; 200 accepted, else the
    // service's result (4001 no recipient, 4004 over the quota, 4006 too long...).
    virtual int32_t SendSMS(const std::string &strCallerPhone, const std::string &strReplyPhone,
                            const std::string &strMessage) = 0;
    // 17: the path of the loaded control module.
    virtual std::string GetModulePath() = 0;
    // 18: a shared memo for a call; the new memo's number as decimal text.
    virtual std::string NewCallMemo(int16_t nMemoType, const std::string &strCallLogNo, const std::string &strTitle,
                                    const std::string &strGroup, const std::string &strProgress,
                                    const std::string &strMemo) = 0;
    // 19: 200 request accepted, 0 no such memo.
    virtual int32_t EditCallMemo(int16_t nMemoType, const std::string &strCallMemoNo, const std::string &strTitle,
                                 const std::string &strGroup, const std::string &strProgress,
                                 const std::string &strMemo) = 0;
    // 20: 200 request accepted, 0 no such memo.
    virtual int32_t DelCallMemo(int16_t nMemoType, const std::string &strCallMemoNo) = 0;
    // 21: a reserved short message to the pending recipients; the result
    // as decimal text, 200 or more accepted.
    virtual std::string SendReserveSMS(const std::string &strCallerPhone, const std::string &strReplyPhone,
                                       const std::string &strMessage, const std::string &strReserveDateTime) = 0;
    // 23: cancels a reserved short-message group; 200 done.
    virtual int32_t CancelReserveSMS(const std::string &strCallerPhone, const std::string &strGroupNo) = 0;
    // 24: the child groups of a group (HVDAddressGroupData); no data when none.
    virtual HVDList GetAddressGroupList(int16_t nAgType, const std::string &sAgParentNo) = 0;
    // 25: the entries of a group (HVDAddressData); no data when none.
    virtual HVDList GetAddressDataList(int16_t nAgType, const std::string &sAgNo) = 0;
    // The same call, its entries counted as they are read rather than kept:
    // a company book's answer read whole is several times the book. Nullopt
    // when there is no data or the call failed (GetLastResult tells which).
    virtual std::optional<std::size_t> CountAddressDataList(int16_t nAgType, const std::string &sAgNo) = 0;
    // 26: the new entry's key as decimal text; "-1" or "0" a transient failure.
    virtual std::string NewAddressData(int16_t nAgType, const std::string &sAgNo, const TellaneAddressFields &f) = 0;
    // 27: 200 accepted, 0 a transient failure.
    virtual int32_t EditAddressData(int16_t nAgType, const std::string &sAgNo, const std::string &sArNo,
                                    const TellaneAddressFields &f) = 0;
    // 28: 200 accepted, 0 a transient failure.
    virtual int32_t DelAddressData(int16_t nAgType, const std::string &sAgNo, const std::string &sArNo) = 0;
    // 30: the new group's number as decimal text.
    virtual std::string NewAddressGroup(int16_t nAgType, const std::string &sAgName,
                                        const std::string &sAgParentNo) = 0;
    // 31: 200 accepted.
    virtual int32_t EditAddressGroup(int16_t nAgType, const std::string &sAgName, const std::string &sAgParentNo,
                                     const std::string &sAgNo) = 0;
    // 32: 200 or 4401 done, 0 a transient failure.
    virtual int32_t DelAddressGroup(int16_t nAgType, const std::string &sAgNo) = 0;
    // 34: a page of the call history, newest first (HVDCallData).
    virtual HVDList GetCallList(int16_t nCallKind, int32_t nStartIdx, int32_t nCount) = 0;
    // 35: one page of the message list of a kind (1 all, 2 sent, 3 received,
    // 5 failed, 6 scheduled), newest first (HVDSmsData).
    virtual HVDList GetSmsList(int16_t nSmsKind, int32_t nStartIdx, int32_t nCount) = 0;
    // 36, 37: the number of calls or messages of a kind; 0 when the call failed
    // (GetLastResult then tells a failure from an empty history).
    virtual int32_t GetCallCount(int16_t nCallKind) = 0;
    virtual int32_t GetSmsCount(int16_t nSmsKind) = 0;
    // 38: one call with its caller information (HVDCallData); nullopt for no answer.
    virtual std::optional<HVDObject> GetCall(const std::string &strCallLogNo) = 0;
    // 39: one message (HVDSmsData); nullopt when the service has none.
    virtual std::optional<HVDObject> GetSms(const std::string &strSmsLogNo) = 0;
    // 40: a page of the call memos of a type (HVDCallMemoData).
    virtual HVDList GetCallMemoList(int16_t nMemoType, int32_t nStartIdx, int32_t nCount) = 0;
    // 41: the number of call memos of a type; 0 when the call failed.
    virtual int32_t GetCallMemoCount(int16_t nMemoType) = 0;
    // 42: one call memo (HVDCallMemoData); nullopt for no answer.
    virtual std::optional<HVDObject> GetCallMemo(int16_t nMemoType, const std::string &strCallMemoNo) = 0;
    // 46, 47: deletes a message or a call on the service; 200 done.
    virtual int32_t DelSms(const std::string &strSmsLogNo) = 0;
    virtual int32_t DelCall(const std::string &strCallLogNo) = 0;
    // 48: asks for a new line.
    virtual int32_t LineJoin(const std::string &strAuthKey) = 0;
    // 71: the control's own password-recovery window.
    virtual void FindPasswdEx(int32_t nType) = 0;
    // 72: the control's own sign-up window.
    virtual void UserJoinEx(int32_t nType) = 0;
    // 78: forwarding or absence announcement of a line; 200 accepted.
    virtual int32_t SetLineState(const std::string &strPhone, int16_t nState, const std::string &strForwardPhone) = 0;
    // 83: one environment value, e.g. ("AUTH", "SEQNO").
    virtual std::string GetEnv(const std::string &strSection, const std::string &strKey) = 0;
    // 87: address-book feature bits (1 shared, 2 company, 4 personal backup).
    virtual int32_t GetAddressbookAuth() = 0;
    // 88: the attachments of a multimedia message (HVDMmsData).
    virtual HVDList GetMmsData(const std::string &strSmsLogNo) = 0;
    // 89: attaches a picture file to the pending message; 200 attached.
    virtual int32_t SetMmsFile(const std::string &strFilePath) = 0;
    // 91: empties the pending attachment list; 200 done.
    virtual int32_t RemoveAllMmsFile() = 0;
    // 92: a long or multimedia message to the pending recipients; results as SendSMS.
    virtual int32_t SendMMS(const std::string &strCallerPhone, const std::string &strReplyPhone,
                            const std::string &strMessage) = 0;
    // 97: the members of a reserved short message (HVDSmsData).
    virtual HVDList GetReserveSMS(const std::string &strSmsLogNo) = 0;
    // 100: the control's own window of the user's information, opened on a
    // page (TellaneMyInfo.h) and modal: it returns once the user closed it,
    // with the flags of what he changed there; 0 when nothing changed or the
    // window could not open. nReserved is 0.
    virtual int32_t ShowMyInfo(int32_t nPage, int32_t nReserved) = 0;
    // 101: 200 when the service will send the whole book again as events.
    virtual int32_t ReSyncAddress(int16_t nAgType) = 0;
    // 103
    virtual int32_t ChangePasswdRequest(const std::string &strOldPasswd, const std::string &strNewPasswd) = 0;
    // 104
    virtual int32_t ChangePasswdLater() = 0;
    // 105: the recordings of a call (HVDRecordData).
    virtual HVDList GetRecord(const std::string &strCallLogNo) = 0;
    // 106: one recording's MP3 data as Base64; "" when there is none.
    virtual std::string GetRecordFile(const std::string &strCallLogNo, int32_t nRecordingId) = 0;
    // 107: deletes a call's recording on the service; 200 done.
    virtual int32_t DelRecord(const std::string &strCallLogNo) = 0;
    // 108, 109: start or stop recording a live call (line, the call's
    // recording identifier, the caller's own source number); 200 done,
    // 4004 no recording capacity left.
    virtual int32_t RecordStart(const std::string &strSvcNumber, const std::string &strRecordId, int32_t nSource) = 0;
    virtual int32_t RecordStop(const std::string &strSvcNumber, const std::string &strRecordId, int32_t nSource) = 0;
    // 110: a reserved long message to the pending recipients; 200 accepted.
    virtual int32_t SendReserveLMS(const std::string &strCallerPhone, const std::string &strReplyPhone,
                                   const std::string &strMessage, const std::string &strReserveDateTime) = 0;
    // 111: changes a reserved long message; 200 done.
    virtual int32_t EditReserveLMS(const std::string &strCallerPhone, const std::string &strSmsLogNo,
                                   const std::string &strMessage, const std::string &strReserveDateTime) = 0;
    // 112: cancels a reserved long message; 200 done.
    virtual int32_t CancelReserveLMS(const std::string &strCallerPhone, const std::string &strSmsLogNo) = 0;
    // 113: a reserved long message (HVDSmsData).
    virtual HVDList GetReserveLMS(const std::string &strSmsLogNo) = 0;
    // 114: changes a reserved short-message group; 200 done.
    virtual int32_t EditReserveExSMS(const std::string &strCallerPhone, const std::string &strGroupNo,
                                     const std::string &strMessage, const std::string &strReserveDateTime) = 0;
    // 115: adds a number to a line's block list of a kind (1 calls, 2 message
    // notices) and mode; 200 done.
    virtual int32_t SetBlockList(int16_t nKind, int16_t nMode, const std::string &strUserPhone,
                                 const std::string &strBlockPhone) = 0;
    // 116: removes a number from a line's block list; 200 done.
    virtual int32_t DelBlockList(int16_t nKind, int16_t nMode, const std::string &strUserPhone,
                                 const std::string &strBlockPhone) = 0;
    // 117: a line's block list of a kind (1 calls, 2 message notices) and
    // mode (HVDValueData "number").
    virtual HVDList GetBlockList(int16_t nKind, int16_t nMode, const std::string &strUserPhone) = 0;
    // 120: thank-you templates (HVDValueData with texts "subject", "body").
    virtual HVDList GetSmsThankList() = 0;
    // 121: the detail of the last call made on this thread.
    virtual int32_t GetLastResult() = 0;
    // 122: the transcript of a recording (HVDRecordTextData).
    virtual HVDList GetRecordText(const std::string &strCallLogNo, int32_t nRecordingId) = 0;
    // 123: the transcribed calls from the first day up to, not including,
    // strDateEnd (HVDCallData).
    virtual HVDList FindRecordText(const std::string &strDateStart, const std::string &strDateEnd,
                                   const std::string &strCaller, const std::string &strSvcNumber,
                                   const std::string &strKeyword) = 0;
    // 124: the summary of a call (HVDRTSummary: kind 1 title, 2 a line).
    virtual HVDList GetRecordSummary(const std::string &strCallLogNo) = 0;
    // 125: asks for a summary; 200 accepted (the V2Summary event brings it).
    virtual int32_t GetRecordSummaryRequest(const std::string &strCallLogNo) = 0;
    // 127: call-end announcements of a line (HVDValueData with "id", "text").
    virtual HVDList GetCallTerminateMent(const std::string &strSvcNum) = 0;
    // 128: extends a call that the service is about to end by nSeconds; 200 done.
    virtual int32_t CallExtend(const std::string &strCallLogNo, const std::string &strCallId, int16_t nCallType,
                               int16_t nSeconds) = 0;
    // 129: cancels the automatic end of a call; 200 done.
    virtual int32_t CallTerminateCancel(const std::string &strCallLogNo, const std::string &strCallId,
                                        int16_t nCallType) = 0;
    // 130: ends a call after the announcement (empty: the service's default); 200 done.
    virtual int32_t CallForceEnd(const std::string &strCallLogNo, const std::string &strCallId, int16_t nCallType,
                                 const std::string &strMentId) = 0;
    // 131: asks the service to send the recording records of a line as
    // SyncRecord events; 200 accepted.
    virtual int32_t SyncRecordData(const std::string &strSvcNumber) = 0;
    // 132: stores the text given by AddressXmlImport as the backup copy.
    virtual int32_t AddressRemoteBackup(int16_t nAgType) = 0;
    // 133: restores the backup described by the value of
    // AddressRemoteBackupInfo; the outcome is GetLastResult.
    virtual int32_t AddressRemoteRecover(int16_t nAgType, const HVDObject &backupInfo) = 0;
    // 134: the backup's "device", "from", "date" and "count" (HVDValueData);
    // nullopt when the control gave no object. GetLastResult: 200, 300 none.
    virtual std::optional<HVDObject> AddressRemoteBackupInfo(int16_t nAgType) = 0;
    // 135: hands the service the backup document's text. The text is taken
    // (a whole book's document is a hundred megabytes and more: it goes to
    // the wire without another copy of it).
    virtual int32_t AddressXmlImport(int16_t nAgType, std::string sXml) = 0;

    // What the control's own my-information window stores (the rules of
    // TellaneMyInfoRules.h); 200 stored, 2000 without a login.
    // 140: the account's main number (CONF/MAIN_NUM): one of its lines, by
    // its own or its operator number; 404 for no such line.
    virtual int32_t SetMainNum(const std::string &strPhone) = 0;
    // 141: replaces the thank-you templates with the used slots, in order;
    // 400 for a slot the rules refuse (nothing is stored then).
    virtual int32_t SetSmsThankList(const TellaneThankTemplates &templates) = 0;
    // 142: the number a line forwards to (digits; empty: none); 404 for no
    // such line, 4111 for a number the rules refuse or an empty one while
    // the line forwards.
    virtual int32_t SetForwardPhone(const std::string &strPhone, const std::string &strForwardPhone) = 0;
};
