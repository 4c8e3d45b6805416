// The wizard's boxes and its group chooser, owned by the step that asks.
#pragma once

#include "import_ui.h"

class wxWindow;

class CWxImportUi : public IImportUi {
public:
    explicit CWxImportUi(wxWindow *owner) : m_owner(owner) {}
    void Inform(const std::string &text) override;
    bool Ask(const std::string &text, bool defaultNo = false) override;
    std::optional<GroupChoice> ChooseGroup(QExDBManager &db) override;

private:
    wxWindow *m_owner;
};
