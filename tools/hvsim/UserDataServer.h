// The data server (the version server's host): the user's encrypted files
// and my-info options, per account.
//   POST /skylineweb/UserDataServer/fileUpload.jsp   multipart, checked byte
//        by byte; "RESULT=0" when taken, "RESULT=1\nREASON=..." otherwise
//   POST /skylineweb/UserDataServer/fileDownload.jsp?miSeqNo=&userId=&fileName=
//        the stored bytes; an empty body when nothing is stored
//   GET  /skylineweb/UserDataServer/getUserMyInfo.jsp?miSeqNo=&userId=
//   GET  /skylineweb/UserDataServer/setUserMyInfo.jsp?miSeqNo=&userId=&cid...=
//        checkUserDataFlag=1 deletes the user's backups
// Admin: "userdata-fault" makes the next request fail (HTTP 500) or answer a
// malformed body; "userdata-files" lists what is stored; "userdata-myinfo"
// stores one my-info option of an account.
#pragma once

#include "CppSQLite3.h"
#include "VersionServer.h"
#include "userdata_backup_limits.h"

#include <json/json.h>

#include <cstdint>
#include <string>

namespace hvsim {

inline constexpr const char *kUserDataUploadPath = "/skylineweb/UserDataServer/fileUpload.jsp";
inline constexpr const char *kUserDataDownloadPath = "/skylineweb/UserDataServer/fileDownload.jsp";
inline constexpr const char *kUserMyInfoGetPath = "/skylineweb/UserDataServer/getUserMyInfo.jsp";
inline constexpr const char *kUserMyInfoSetPath = "/skylineweb/UserDataServer/setUserMyInfo.jsp";
// The my-info options the data server keeps per account.
inline constexpr const char *kUserMyInfoKeys[] = {"cidAutoClose",   "cidPopupEnable", "cidPopupTime",     "cidSize",
                                                  "cidDisplayMode", "cidStartPos",    "useUserDataBackup"};
// An upload's bound: the client's three backups in one upload at their
// largest, each row with every text at its limit and every byte counted
// twice (a quote doubles in the comma-separated text), 317 MB, enciphered
// in pieces of 4096 bytes that grow by 40 at most.
inline constexpr std::size_t kMaxUserDataUploadPlainBytes =
    2 * (kBackupMaxAddressRows * kBackupAddressRowMaxBytes + kBackupMaxCallMemoRows * kBackupCallMemoRowMaxBytes +
         kBackupMaxTodoRows * kBackupTodoRowMaxBytes);
inline constexpr std::size_t kMaxUserDataUploadBytes = kMaxUserDataUploadPlainBytes / 4096 * 4136 + (1u << 20);

enum class UserDataFault { None, FailNext, MalformedNext };

class UserDataServerStore {
public:
    explicit UserDataServerStore(CppSQLite3DB &db) : m_db(db) {}
    void CreateTables();
    void DeleteAll();
    void SetFault(UserDataFault fault) { m_fault = fault; }
    // The fault for this request, cleared once taken.
    UserDataFault TakeFault();

    void PutFile(const std::string &user, const std::string &name, const std::string &bytes);
    bool GetFile(const std::string &user, const std::string &name, std::string &bytes);
    void DeleteBackups(const std::string &user);
    Json::Value Files();
    void SetMyInfo(const std::string &user, const std::string &key, const std::string &value);
    std::string MyInfoLines(const std::string &user);

private:
    void Put(const char *sql, const std::string &user, const std::string &key, const std::string &value);

    CppSQLite3DB &m_db;
    UserDataFault m_fault = UserDataFault::None;
};

struct SimContext;

RawAnswer AnswerUserDataUpload(SimContext &ctx, const std::string &contentType, const std::string &body);
RawAnswer AnswerUserDataDownload(SimContext &ctx, const std::string &query);
RawAnswer AnswerUserMyInfo(SimContext &ctx, bool bSet, const std::string &query);

} // namespace hvsim
