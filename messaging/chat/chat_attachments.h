// The conversation window's attachment strip as data: up to three pictures,
// each with the file the user chose (for duplicates and removal) and its
// prepared copy (for sending and preview). Filled slots are always the
// first ones: a removal moves the following pictures up.
#pragma once

#include "sms_records.h"

#include <functional>
#include <string>
#include <vector>

inline constexpr int kChatMaxPictures = 3;

struct ChatAttachment {
    std::string strSource;
    std::string strPrepared;
};

class CChatAttachmentStrip {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    bool IsFull() const { return Count() >= kChatMaxPictures; }
    const std::vector<ChatAttachment> &Items() const { return m_items; }
    // The source equals an attached one, letter case aside.
    bool IsAttached(const std::string &strSource) const;
    // False (nothing changes) when three are attached.
    bool Add(ChatAttachment item);
    // 0 removed (into *removed when given), -1 nothing attached, -2, -3 or
    // -4 not found after looking at one, two or three slots.
    int Remove(const std::string &strSource, ChatAttachment *removed = nullptr);
    // Every picture, in slot order; the strip is empty afterwards.
    std::vector<ChatAttachment> TakeAll();
    std::vector<std::string> PreparedPaths() const;

private:
    std::vector<ChatAttachment> m_items;
};

// The file name of a path: after its last "/" or "\".
std::string ChatFileName(const std::string &path);
// A dropped file is taken when its extension names a picture.
bool IsChatPictureFile(const std::string &path);
// "<folder>/<base>_NN.jpg" with the first NN from 00 whose file does not exist.
std::string ChatPasteFilePath(const std::string &folder, const std::string &base,
                              const std::function<bool(const std::string &)> &exists);

// The pictures of a stored message loaded for sending again: at most three
// local paths, in the message's order; bDropped says that more were stored.
struct ChatResendPictures {
    std::vector<std::string> paths;
    bool bDropped = false;
};
ChatResendPictures PickResendPictures(const std::vector<_MMS_DATA> &pictures);

// The boxes of the strip.
std::string ChatDuplicateBoxText(const std::string &fileName);
std::string ChatTooManyBoxText();        // a fourth picture was offered
std::string ChatDialogOverflowBoxText(); // the file dialog chose too many
std::string ChatResendDroppedBoxText();  // a stored message held more than three
