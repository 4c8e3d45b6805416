/*
 * Builds the text around the files of a multipart/form-data body. The user part comes first, then
 * each file part's head and bytes, then one of the two tails. The header and all separators use
 * the same boundary constant, without which a reader could not split the body.
 */
#include "UserDataMultipart.h"

namespace {

std::string Boundary()
{
    return "--" + std::string(kUserDataBoundary) + "\r\n";
}

} // namespace

std::string UserDataContentTypeHeader()
{
    return "Content-Type: multipart/form-data; boundary=" + std::string(kUserDataBoundary);
}

std::string UserDataUserPart(const std::string &strUserId, int64_t llMiSeqNo)
{
    return Boundary() + "Content-Disposition: form-data; name=\"userId\"\r\n\r\n" + strUserId + "\r\n" + Boundary() +
           "Content-Disposition: form-data; name=\"miSeqNo\"\r\n\r\n" + std::to_string(llMiSeqNo) + "\r\n";
}

std::string UserDataFilePartHead(std::string_view field, const std::string &strServerName)
{
    return Boundary() + "Content-Disposition: form-data; name=\"" + std::string(field) + "\"; filename=\"" +
           strServerName + "\"\r\nContent-Type: audio/x-flac\r\nContent-Transfer-Encoding: binary\r\n\r\n";
}

std::string UserDataSingleUploadTail()
{
    // The leading CR LF ends the file's bytes, which bring none themselves.
    return "\r\n" + Boundary() + "Content-Disposition: form-data; name=\"submitted\"\r\n\r\n\r\n--" +
           std::string(kUserDataBoundary) + "--\r\n";
}

std::string UserDataBackupUploadTail()
{
    return "--" + std::string(kUserDataBoundary) + "--\r\n";
}
