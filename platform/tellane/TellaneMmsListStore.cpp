/*
 * Keeps each message's attachment list as a JSON file named after the message number, and reads it
 * back under strict checks. Keep turns the attachments into text and replaces the file only when
 * that text differs; Find reads the file, has the text parsed and checked, and gives the objects
 * the store's log. Forget removes the file. A number that is not plain digits yields an empty
 * path, at which all three stop without touching the disk. Disk trouble and refused files end as
 * warnings in the log, not as errors to the caller.
 */
#include "TellaneMmsListStore.h"

#include "HVDTypes.h"
#include "PrivateFiles.h"
#include "TellaneJson.h"
#include "TellanePictureStore.h"
#include "cp949.h"

#include <json/value.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr char kNoKey[] = "no";
constexpr char kAttachmentsKey[] = "attachments";

// Why the attachment cannot be one the service answered; empty when it can.
std::string CheckAttachment(const Json::Value &item, std::size_t index)
{
    // Messages count from one: index 0 is reported as "attachment 1".
    const std::string which = "attachment " + std::to_string(index + 1);
    // The object test must come first, since looking up a key in a JSON value of another kind is
    // an error in the library. A missing "props" reads as null and is refused here too.
    if (!item.isObject() || !item["props"].isObject())
        return which + " is no result object";
    if (item["props"].size() > kTellaneMaxKeptProperties)
        return which + " has more than " + std::to_string(kTellaneMaxKeptProperties) + " properties";
    const Json::Value &type = item["type"];
    if (!type.isString() || type.asString() != HVDMmsData::kTypeName)
        return which + " is not an HVDMmsData";
    // Asking for a signed 64-bit value as well refuses 9223372036854775808, which is integral but
    // one too large. Booleans, nulls and nested values are refused as well.
    for (auto it = item["props"].begin(); it != item["props"].end(); ++it)
        if (!it->isString() && !(it->isIntegral() && it->isInt64()))
            return which + "'s property \"" + Cp949Cut(it.name(), 64) + "\" is neither a text nor a number";
    const Json::Value &path = item["props"]["Path"];
    if (!path.isString())
        return which + " has no \"Path\" text";
    // An empty path passes; only a path that is present has to map to a picture's place.
    if (!path.asString().empty() && !TellanePictureRelativePath(path.asString()))
        return which + "'s \"Path\" names no picture of the service";
    return {};
}

} // namespace

bool IsTellaneRecordNumber(std::string_view text)
{
    // The text becomes a file name in FileOf, so digits alone keep separators and dots out of the
    // path: "../7" is refused. Leading zeros count, so "007" and "7" name different files.
    return !text.empty() && text.size() <= 19 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Keep compares this text byte for byte with the file, so equal attachments must give equal text.
// The message number goes inside as well, for ParseKeptMmsList to match against the one asked for.
std::string FormatKeptMmsList(const std::string &strSmsLogNo, const std::vector<HVDObject> &attachments)
{
    Json::Value kept(Json::objectValue);
    kept[kNoKey] = strSmsLogNo;
    // The reference points into kept, so the appends below fill the document itself.
    Json::Value &list = kept[kAttachmentsKey] = Json::Value(Json::arrayValue);
    for (const HVDObject &attachment : attachments)
        list.append(attachment.ToJson());
    return WriteTellaneJson(kept);
}

std::optional<std::vector<HVDObject>> ParseKeptMmsList(std::string_view text, const std::string &strSmsLogNo,
                                                       std::string &error)
{
    Json::Value kept;
    if (!ParseTellaneJson(text, kept, error, kTellaneMaxKeptListBytes))
        return std::nullopt;
    if (!kept.isObject() || !kept[kNoKey].isString() || !kept[kAttachmentsKey].isArray()) {
        error = "not a kept list of attachments";
        return std::nullopt;
    }
    // A file that was copied or renamed to another number is refused here, rather than showing one
    // message's pictures under another.
    if (kept[kNoKey].asString() != strSmsLogNo) {
        error = "the list of another message";
        return std::nullopt;
    }
    const Json::Value &list = kept[kAttachmentsKey];
    if (list.size() > kTellaneMaxKeptAttachments) {
        error = "more than " + std::to_string(kTellaneMaxKeptAttachments) + " attachments";
        return std::nullopt;
    }
    std::vector<HVDObject> attachments;
    attachments.reserve(list.size());
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        // One bad attachment refuses the whole list. After a good one error is empty again, so it
        // is also empty on success.
        error = CheckAttachment(list[i], i);
        if (!error.empty())
            return std::nullopt;
        // What FromJson refuses (no object, no type text, no props object)
        // CheckAttachment has refused already.
        attachments.push_back(HVDObject::FromJson(list[i], nullptr).value());
    }
    return attachments;
}

// Only the path is put together here; the folder is made by the first Keep that has something to
// write.
CTellaneMmsListStore::CTellaneMmsListStore(const std::string &pictureFolder, TellaneLogHook log)
    : m_folder(pictureFolder + "/" + kTellaneMmsListFolderName), m_log(std::move(log))
{
}

std::string CTellaneMmsListStore::FileOf(const std::string &strSmsLogNo) const
{
    return IsTellaneRecordNumber(strSmsLogNo) ? m_folder + "/" + strSmsLogNo : std::string();
}

void CTellaneMmsListStore::Keep(const std::string &strSmsLogNo, const std::vector<HVDObject> &attachments)
{
    const std::string file = FileOf(strSmsLogNo);
    if (file.empty())
        return;
    const std::string text = FormatKeptMmsList(strSmsLogNo, attachments);
    // These are the limits Find reads with, so a larger list would be written only to be refused
    // later.
    if (text.size() > kTellaneMaxKeptListBytes || attachments.size() > kTellaneMaxKeptAttachments) {
        TellaneWarn(m_log, "GetMmsData(" + strSmsLogNo + "): the list of " + std::to_string(attachments.size()) +
                               " attachments is too large to keep; it is not answered while the service is away");
        // An older, smaller list may still be on disk, and Find would go on answering with it
        // although the service has since answered otherwise.
        Forget(strSmsLogNo);
        return;
    }
    std::string stored;
    // A missing, unreadable or oversized file does not count as equal, so it falls through to
    // being written anew.
    if (fileutil::ReadBoundedFile(file, kTellaneMaxKeptListBytes, stored) == fileutil::ReadResult::Read &&
        stored == text)
        return;
    if (!fileutil::MakePrivateFolder(m_folder) || !fileutil::ReplaceFile(file, text)) {
        // errno is copied first, because building the message allocates memory and may change it.
        const int nError = errno;
        TellaneWarn(m_log, "GetMmsData(" + strSmsLogNo + "): the list of attachments not kept in " + file + " (" +
                               std::strerror(nError) + ")");
    }
}

void CTellaneMmsListStore::Forget(const std::string &strSmsLogNo)
{
    const std::string file = FileOf(strSmsLogNo);
    if (!file.empty() && fileutil::RemoveFile(file) == fileutil::RemoveResult::Failed) {
        const int nError = errno;
        TellaneWarn(m_log, "GetMmsData(" + strSmsLogNo + "): the kept list " + file + " not removed (" +
                               std::strerror(nError) + ")");
    }
}

std::optional<std::vector<HVDObject>> CTellaneMmsListStore::Find(const std::string &strSmsLogNo) const
{
    const std::string file = FileOf(strSmsLogNo);
    if (file.empty())
        return std::nullopt;
    std::string text;
    switch (fileutil::ReadBoundedFile(file, kTellaneMaxKeptListBytes, text)) {
    case fileutil::ReadResult::Missing:
        return std::nullopt;
    case fileutil::ReadResult::Failed: {
        const int nError = errno;
        TellaneWarn(m_log, "GetMmsData(" + strSmsLogNo + "): the kept list " + file + " not read (" +
                               std::strerror(nError) + ")");
        return std::nullopt;
    }
    case fileutil::ReadResult::Read:
        break;
    }
    std::string error;
    // A refused file is left in place, so each later Find warns again until Keep replaces it or
    // Forget removes it.
    std::optional<std::vector<HVDObject>> attachments = ParseKeptMmsList(text, strSmsLogNo, error);
    if (!attachments) {
        TellaneWarn(m_log, "GetMmsData(" + strSmsLogNo + "): the kept list " + file + " refused: " + error);
        return std::nullopt;
    }
    // ParseKeptMmsList made the objects without a log, so they get it here; otherwise a property
    // found missing later would go unreported.
    for (HVDObject &attachment : *attachments)
        attachment.SetLogHook(m_log);
    return attachments;
}
