// The message editor a tool window works on: the compose panel's, the
// conversation window's or a to-do note's. Each opener hands its own
// implementation to the tool windows it opens.
#pragma once

#include <string>

class IMessageEditTarget {
public:
    virtual ~IMessageEditTarget() = default;
    // Replaces the selection (inserts at the caret when nothing is selected).
    virtual void InsertAtCaret(const std::string &text) = 0;
    // Replaces the whole text; the owner then counts and limits it as after
    // typing.
    virtual void ReplaceText(const std::string &text) = 0;
};
