/*
 * Holds the attached pictures in one vector and answers the questions around them: which dropped
 * files count as pictures, which path a pasted picture can take, and which pictures of a stored
 * message are loaded again. Sources are compared through Lower on both sides, so a match ignores
 * letter case while the stored text stays as given. Add enforces the limit but does not look for
 * duplicates, so a caller that wants none asks IsAttached first.
 */
#include "chat_attachments.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

std::string Lower(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which non-ASCII bytes can be as plain char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

bool CChatAttachmentStrip::IsAttached(const std::string &strSource) const
{
    const std::string key = Lower(strSource);
    return std::any_of(m_items.begin(), m_items.end(),
                       [&](const ChatAttachment &item) { return Lower(item.strSource) == key; });
}

bool CChatAttachmentStrip::Add(ChatAttachment item)
{
    if (IsFull())
        return false;
    m_items.push_back(std::move(item));
    return true;
}

int CChatAttachmentStrip::Remove(const std::string &strSource, ChatAttachment *removed)
{
    if (m_items.empty())
        return -1;
    const std::string key = Lower(strSource);
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (Lower(m_items[i].strSource) != key)
            continue;
        // The copy comes before the erase, which moves the following pictures over this slot.
        if (removed)
            *removed = m_items[i];
        m_items.erase(m_items.begin() + static_cast<long>(i));
        return 0;
    }
    // A miss among three slots gives -1 - 3 = -4, and among one gives -2, so it never equals the
    // -1 of an empty strip.
    return -1 - static_cast<int>(m_items.size());
}

std::vector<ChatAttachment> CChatAttachmentStrip::TakeAll()
{
    std::vector<ChatAttachment> all;
    all.swap(m_items);
    return all;
}

std::vector<std::string> CChatAttachmentStrip::PreparedPaths() const
{
    std::vector<std::string> paths;
    for (const ChatAttachment &item : m_items)
        paths.push_back(item.strPrepared);
    return paths;
}

std::string ChatFileName(const std::string &path)
{
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool IsChatPictureFile(const std::string &path)
{
    const std::string name = ChatFileName(path);
    // Searching the name and not the path keeps a dot in a folder out: "/a.png/b" has no
    // extension.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    static const char *const kExtensions[] = {"bmp", "jpg", "jpeg", "png", "gif", "tif", "tiff"};
    const std::string ext = Lower(name.substr(dot + 1));
    return std::any_of(std::begin(kExtensions), std::end(kExtensions), [&](const char *e) { return ext == e; });
}

std::string ChatPasteFilePath(const std::string &folder, const std::string &base,
                              const std::function<bool(const std::string &)> &exists)
{
    // The name is picked, not reserved: until the file exists, another call returns the same path.
    // Two digits are a minimum width, so 100 gives "_100.jpg".
    for (int n = 0;; ++n) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, "_%02d.jpg", n);
        std::string path = folder + "/" + base + suffix;
        if (!exists(path))
            return path;
    }
}

ChatResendPictures PickResendPictures(const std::vector<_MMS_DATA> &pictures)
{
    ChatResendPictures pick;
    for (const _MMS_DATA &picture : pictures) {
        if (picture.strPath.empty())
            continue;
        // Tested before the push, so exactly three paths leave bDropped false and a fourth sets
        // it. Empty paths were skipped above and do not count.
        if (static_cast<int>(pick.paths.size()) == kChatMaxPictures) {
            pick.bDropped = true;
            break;
        }
        pick.paths.push_back(picture.strPath);
    }
    return pick;
}

std::string ChatDuplicateBoxText(const std::string &fileName)
{
    return "첨부한 '" + fileName + "' 파일은 이미 첨부되어 있습니다.";
}

std::string ChatTooManyBoxText()
{
    return "첨부 가능한 파일 개수는 최대 3개입니다.";
}

std::string ChatDialogOverflowBoxText()
{
    return "파일은 최대 3개만 첨부 허용됩니다.";
}

std::string ChatResendDroppedBoxText()
{
    return "첨부 가능한 파일 개수는 최대 3개입니다.\n저장된 문자의 그림 중 앞의 3개만 첨부되었습니다.";
}
