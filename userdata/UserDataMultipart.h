// The texts around the files of an upload to the data server, byte for byte
// as the server reads them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::string_view kUserDataBoundary = "KVS99WMOH246YJCK227QSulrsEUHS317";

// "Content-Type: multipart/form-data; boundary=..." without its line end.
std::string UserDataContentTypeHeader();

// The userId and miSeqNo parts that open every upload.
std::string UserDataUserPart(const std::string &strUserId, int64_t llMiSeqNo);

// The head of one file part: field name ("filename", "filename1".."3") and
// the server's file name; the file's bytes and CR LF follow it.
std::string UserDataFilePartHead(std::string_view field, const std::string &strServerName);

// After the file of a single upload: CR LF, the empty "submitted" part and
// the closing boundary.
std::string UserDataSingleUploadTail();

// The closing boundary of a backup upload.
std::string UserDataBackupUploadTail();
