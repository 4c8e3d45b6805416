/*
 * Moves a user's backup and call-setting files to and from the data server, encrypted on the way.
 * Init must succeed first: it fills m_owner, whose identity and key go into server file names and
 * encryption, and makes the private folder that NewTempFile draws on. Sending goes from plain file
 * to encrypted file to multipart upload; fetching goes from download to encrypted file to plain
 * file. The outer methods return a code for the step that failed and put the inner step's code in
 * nErrDetail, and they remove their intermediate files on success and failure alike.
 */
#include "CUserDataServerManager.h"

#include "CallSettingFile.h"
#include "IUserDataTransport.h"
#include "UserDataMultipart.h"
#include "UserDataNames.h"
#include "UserDataQuery.h"
#include "SeedOnFirstUse.h"
#include "cp949.h"
#include "daily_log.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <exception>
#include <filesystem>
#include <span>
#include <system_error>

namespace {

// Characters that would break the upload's part headers or the log.
bool IsSafeUserId(const std::string &id)
{
    // The cast matters where char is signed: the bytes of Korean text in UTF-8 are 0x80 and up,
    // would compare as negative numbers and be refused as control characters.
    for (const char c : id)
        if (c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    return true;
}

} // namespace

CUserDataServerManager::CUserDataServerManager(IUserDataTransport &transport, UserDataClientSettings settings,
                                               CDailyLog &log)
    : m_transport(transport), m_settings(std::move(settings)), m_log(log)
{
    // The rest of m_owner comes from Init.
    m_owner.strCipherIdentifier = m_settings.strCipherIdentifier;
}

CUserDataServerManager::~CUserDataServerManager() = default;

// The identifier's length is measured in CP949, not in the UTF-8 it arrives in: 25 Hangul
// syllables are 75 bytes in UTF-8 but 50 in CP949, and pass. All checks come before m_owner is
// touched, so a -100 leaves the object as it was. nErrDetail is set only for -101.
int CUserDataServerManager::Init(int64_t llMiSeqNo, const std::string &strUserId, int &nErrDetail)
{
    if (llMiSeqNo <= 0 || strUserId.empty() || Utf8ToCp949(strUserId).size() > kUserDataMaxUserIdBytes ||
        !IsSafeUserId(strUserId))
        return -100;
    m_owner.llMiSeqNo = llMiSeqNo;
    m_owner.strUserId = strUserId;
    // The key is the start of the SHA-1 of the number's decimal text, so 123 is hashed as the
    // three characters "123". Another text form, such as leading zeros, would give another key,
    // and files already on the server could no longer be decrypted.
    const std::string text = std::to_string(llMiSeqNo);
    // Keeps the copy of the key below within the digest.
    static_assert(kUserDataKeyBytes <= kSeedModuleSha1Bytes);
    std::array<uint8_t, kSeedModuleSha1Bytes> digest{};
    if (seed_module::Sha1(std::span(reinterpret_cast<const uint8_t *>(text.data()), text.size()), digest) != 0) {
        nErrDetail = -203;
        return -101;
    }
    std::copy_n(digest.begin(), m_owner.key.size(), m_owner.key.begin());
    m_pTemp = std::make_unique<CDecryptedBackupFolder>(m_settings.strTempBase);
    if (!m_pTemp->Ok()) {
        m_log.Write("CUserDataServerManager::Init() ERROR. 임시폴더 생성 실패.");
        // Dropping the folder object makes NewTempFile return "", which the later operations treat
        // as a failure.
        m_pTemp.reset();
        return -102;
    }
    if (m_settings.bKeepFiles)
        m_pTemp->Keep();
    // The member number is key material: only its first characters appear.
    m_log.WriteF("CUserDataServerManager::Init() llMiSeqNo=%s, strUserId=%s, m_strTempDir=%s",
                 LogMask(std::to_string(llMiSeqNo)).c_str(), LogMask(strUserId).c_str(),
                 m_pTemp->Folder().c_str());
    return 0;
}

// Before a successful Init there is no folder and the result is "", so callers must test for it.
std::string CUserDataServerManager::NewTempFile(const std::string &strExtension)
{
    return m_pTemp ? m_pTemp->NewFile(strExtension) : std::string();
}

// The work passed in captures locals by reference and its result is read right after this call, so
// a runAside hook must finish the work before it returns.
void CUserDataServerManager::RunAside(const std::function<void()> &work) const
{
    if (m_settings.runAside)
        m_settings.runAside(work);
    else
        work();
}

// Takes an empty path, so callers can clean up without tracking which files were made. A failed
// removal, or a file already gone, does not change the operation's result.
void CUserDataServerManager::Remove(const std::string &path) const
{
    if (path.empty() || m_settings.bKeepFiles)
        return;
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

// 0 means that the transfer ended, or that none is made in this mode. The HTTP status is only
// logged, so the content is first put to the test when Getdown_fromServer decrypts it.
int CUserDataServerManager::FileDownload(const std::string &strFileKind, const std::string &strFilePath)
{
    if (m_settings.bNoVersionServer)
        return 0;
    // The identifier and the file name may hold characters with a meaning in a query, so both go
    // through UserDataQueryValue; the number is plain digits.
    const std::string query = std::string(kUserDataDownloadPath) +
                              "?miSeqNo=" + std::to_string(m_owner.llMiSeqNo) +
                              "&userId=" + UserDataQueryValue(m_owner.strUserId) + "&fileName=" +
                              UserDataQueryValue(UserDataServerFileName(m_owner.llMiSeqNo, m_owner.strUserId,
                                                                        strFileKind));
    const UserDataHttpResult result = m_transport.Download(query, strFilePath);
    if (!result.bOk) {
        m_log.WriteF("CUserDataServerManager::FileDownload() Exception. szErrMsg=%s",
                     CDailyLog::CutText(result.strError).c_str());
        return -691;
    }
    m_log.WriteF("CUserDataServerManager::FileDownload() strFileKind=%s, nStatus=%ld", strFileKind.c_str(),
                 result.nStatus);
    return 0;
}

// Shared end of both uploads; pszWhere puts the calling method's name in the log. Success is
// judged by the reply's text and not by the HTTP status: -591 means the transfer failed, -592 that
// it ended but the reply does not show acceptance.
int CUserDataServerManager::Upload(const char *pszWhere, const std::string &path,
                                   std::vector<UserDataUploadPiece> pieces)
{
    const UserDataHttpResult result = m_transport.Upload(path, UserDataContentTypeHeader(), pieces);
    if (!result.bOk) {
        m_log.WriteF("CUserDataServerManager::%s() Exception. szErrMsg=%s", pszWhere,
                     CDailyLog::CutText(result.strError).c_str());
        return -591;
    }
    m_log.WriteF("CUserDataServerManager::%s() nStatus=%ld, strReply(%zu)=%s", pszWhere, result.nStatus,
                 result.strReply.size(), CDailyLog::CutText(result.strReply).c_str());
    return IsUploadAccepted(result.strReply) ? 0 : -592;
}

int CUserDataServerManager::FileUpload(const std::string &strFileKind, const std::string &strFilePath)
{
    if (m_settings.bNoVersionServer)
        return 0;
    // Each piece fills either its text or its path. The body is the user part with the file's
    // header, then the file's bytes, then the closing text.
    std::vector<UserDataUploadPiece> pieces;
    pieces.push_back({UserDataUserPart(m_owner.strUserId, m_owner.llMiSeqNo) +
                          UserDataFilePartHead("filename", UserDataServerFileName(m_owner.llMiSeqNo,
                                                                                  m_owner.strUserId, strFileKind)),
                      ""});
    pieces.push_back({"", strFilePath});
    pieces.push_back({UserDataSingleUploadTail(), ""});
    return Upload("FileUpload", std::string(kUserDataUploadPath), std::move(pieces));
}

// Sends up to three files in one request, leaving out those with an empty path. A field name stays
// tied to its kind of file: a call memo sent alone still goes as filename2. With no path at all,
// the request still goes out with just the user part and the tail.
int CUserDataServerManager::FileUpload_BackupFiles(const std::string &strAddressPath,
                                                   const std::string &strCallMemoPath, const std::string &strTodoPath)
{
    if (m_settings.bNoVersionServer)
        return 0;
    struct Part {
        const std::string &path;
        const char *field;
        std::string_view kind;
    };
    const Part parts[] = {{strAddressPath, "filename1", kKindPriAddress},
                          {strCallMemoPath, "filename2", kKindPriCallMemo},
                          {strTodoPath, "filename3", kKindTodoMemo}};
    std::vector<UserDataUploadPiece> pieces;
    std::string text = UserDataUserPart(m_owner.strUserId, m_owner.llMiSeqNo);
    for (const Part &part : parts) {
        if (part.path.empty())
            continue;
        text += UserDataFilePartHead(part.field, UserDataServerFileName(m_owner.llMiSeqNo, m_owner.strUserId,
                                                                        part.kind));
        pieces.push_back({std::move(text), ""});
        pieces.push_back({"", part.path});
        // The line break ends the file's data, so that the next boundary starts on a line of its
        // own. It also gives text a fresh value after the move above.
        text = "\r\n";
    }
    text += UserDataBackupUploadTail();
    pieces.push_back({std::move(text), ""});
    const auto start = std::chrono::steady_clock::now();
    const int nRet = Upload("FileUpload_BackupFiles", std::string(kUserDataUploadPath), std::move(pieces));
    m_log.WriteF("CUserDataServerManager::FileUpload_BackupFiles() nRet=%d, 경과시간(밀리초)=%lld", nRet,
                 static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::steady_clock::now() - start)
                                            .count()));
    return nRet;
}

// Encrypts each given file next to its plain one, then uploads them together. Nothing is uploaded
// unless all the encryptions succeeded. The plain files are left to the caller.
int CUserDataServerManager::Backup_toServer(const std::string &strAddressPath, const std::string &strCallMemoPath,
                                            const std::string &strTodoPath, int &nErrDetail)
{
    m_log.WriteF("CUserDataServerManager::Backup_toServer() 주소록=%d, 통화메모=%d, Todo메모=%d",
                 strAddressPath.empty() ? 0 : 1, strCallMemoPath.empty() ? 0 : 1, strTodoPath.empty() ? 0 : 1);
    const std::string *plain[] = {&strAddressPath, &strCallMemoPath, &strTodoPath};
    std::string enc[3];
    const auto removeAll = [&] {
        for (const std::string &path : enc)
            Remove(path);
    };
    int nResult = 0;
    RunAside([&] {
        for (int i = 0; i < 3; ++i) {
            // enc[i] stays empty for a file not given, and the upload then leaves out that part.
            if (plain[i]->empty())
                continue;
            enc[i] = *plain[i] + ".enc";
            if (const int nRet = CryptFile_Enc(m_owner, *plain[i], enc[i], m_log); nRet != 0) {
                nErrDetail = nRet;
                nResult = -701 - i;
                return;
            }
        }
        if (const int nRet = FileUpload_BackupFiles(enc[0], enc[1], enc[2]); nRet != 0) {
            nErrDetail = nRet;
            nResult = -711;
        }
    });
    // Must come after the upload, which reads these files while sending. It also clears files
    // encrypted before a later one failed.
    removeAll();
    return nResult;
}

// -801 covers all that goes wrong before decryption, including a missing temporary file, which
// reports the same detail -691 as a failed transfer; -802 is decryption. On failure strPlainPath
// may be left behind, and its removal is the caller's task.
int CUserDataServerManager::Getdown_fromServer(const std::string &strFileKind, const std::string &strPlainPath,
                                               int &nErrDetail)
{
    m_log.WriteF("CUserDataServerManager::Getdown_fromServer() strFileKind=%s", strFileKind.c_str());
    const std::string encPath = NewTempFile(".enc.dat");
    if (encPath.empty()) {
        nErrDetail = -691;
        return -801;
    }
    if (m_settings.bNoVersionServer) {
        // No transfer, so no file: the decryption below says so.
        std::error_code ec;
        std::filesystem::remove(encPath, ec);
    }
    int nRet = 0;
    RunAside([&] { nRet = FileDownload(strFileKind, encPath); });
    if (nRet != 0) {
        Remove(encPath);
        nErrDetail = nRet;
        return -801;
    }
    RunAside([&] { nRet = CryptFile_Dec(m_owner, encPath, strPlainPath, m_log); });
    m_log.WriteF("CUserDataServerManager::Getdown_fromServer() CryptFile_Dec() nRet=%d", nRet);
    // The encrypted copy goes before the result is looked at, so that both outcomes remove it.
    Remove(encPath);
    if (nRet != 0) {
        nErrDetail = nRet;
        return -802;
    }
    return 0;
}

// The codes of Getdown_fromServer pass through unchanged. A -803, or a code from reading the file,
// leaves nErrDetail as the caller set it.
int CUserDataServerManager::Open_UserCallSettingData_fromServer(CUserCallSettingData &data, int &nErrDetail)
{
    const std::string plainPath = NewTempFile(".dat");
    if (plainPath.empty())
        return -803;
    const int nDown = Getdown_fromServer(std::string(kKindCallSetting), plainPath, nErrDetail);
    if (nDown != 0) {
        // A failed decryption may have left part of the plain text, so the file is removed on this
        // path too.
        Remove(plainPath);
        return nDown;
    }
    const int nRet = ReadCallSettingFile(plainPath, data, m_log);
    Remove(plainPath);
    return nRet;
}

// Each step runs only if the one before it succeeded, and the first failure sets the code.
// nErrDetail is filled for -902 and -903 but not for -901. Encryption and upload run in place
// here, without RunAside.
int CUserDataServerManager::Save_UserCallSettingData_toServer(const CUserCallSettingData &data, int &nErrDetail)
{
    const std::string plainPath = NewTempFile(".dat");
    const std::string encPath = NewTempFile(".enc.dat");
    int nResult = 0;
    if (plainPath.empty() || encPath.empty() || WriteCallSettingFile(plainPath, data, m_log) != 0) {
        m_log.Write("CUserDataServerManager::Save_UserCallSettingData_toServer() ERROR. 파일 생성 실패.");
        nResult = -901;
    } else if (const int nEnc = CryptFile_Enc(m_owner, plainPath, encPath, m_log); nEnc != 0) {
        nErrDetail = nEnc;
        nResult = -902;
    } else if (const int nUp = FileUpload(std::string(kKindCallSetting), encPath); nUp != 0) {
        nErrDetail = nUp;
        nResult = -903;
    }
    // Reached from each branch; a path that was never made is empty and is ignored by Remove.
    Remove(plainPath);
    Remove(encPath);
    return nResult;
}
