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
#include "UserDataFiles.h"
#include "VersionServer.h"
#include "userdata_backup_limits.h"

#include <json/json.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

// A file of an upload, by the name the server gives it, staged in the folder.
using StagedUpload = std::vector<std::pair<std::string, std::unique_ptr<StagedUserDataFile>>>;

// The rows name each file; its bytes are in the folder (a database of an
// earlier simulator keeps them in the row).
class UserDataServerStore {
public:
    // dbPath: where the database is, for the folder of the files.
    UserDataServerStore(CppSQLite3DB &db, const std::string &dbPath) : m_db(db), m_folder(dbPath) {}
    void CreateTables();
    void DeleteAll();
    void SetFault(UserDataFault fault) { m_fault = fault; }
    // The fault for this request, cleared once taken.
    UserDataFault TakeFault();

    // Without the state lock: the upload's files written to the folder.
    const UserDataFileFolder &Folder() const { return m_folder; }
    // The staged files become the user's, replacing those of the same
    // names, all or none. Throws CppSQLite3Exception (or std::runtime_error)
    // when they cannot be stored.
    void PutFiles(const std::string &user, StagedUpload &files);
    // A stored file: opened in the folder (read later, the lock let go), or
    // the bytes of a row of an earlier simulator. False when none is stored.
    bool OpenFile(const std::string &user, const std::string &name, std::unique_ptr<std::ifstream> &file,
                  std::string &rowBytes);
    void DeleteBackups(const std::string &user);
    Json::Value Files();
    void SetMyInfo(const std::string &user, const std::string &key, const std::string &value);
    std::string MyInfoLines(const std::string &user);

private:
    void Put(const char *sql, const std::string &user, const std::string &key, const std::string &value);
    // Removes the files no row names any more.
    void Sweep(bool bStaged);

    CppSQLite3DB &m_db;
    UserDataFileFolder m_folder;
    UserDataFault m_fault = UserDataFault::None;
};

struct SimContext;

RawAnswer AnswerUserDataUpload(SimContext &ctx, const std::string &contentType, const std::string &body);
RawAnswer AnswerUserDataDownload(SimContext &ctx, const std::string &query);
RawAnswer AnswerUserMyInfo(SimContext &ctx, bool bSet, const std::string &query);

} // namespace hvsim
