// The IRecordUi that the facade's record operations hold: it forwards to the
// main window once the window has set itself, and does nothing (no window
// exists) before that or without a window, as in headless runs.
#pragma once

#include "IRecordUi.h"

class CRecordUiSlot final : public IRecordUi {
public:
    void Set(IRecordUi *target) { m_target = target; }

    void ShowAiMemoPopup(const CCallLogTbData &call, const std::string &strEventData) override
    {
        if (m_target)
            m_target->ShowAiMemoPopup(call, strEventData);
    }
    bool AIScript_Exists() override { return m_target && m_target->AIScript_Exists(); }
    bool AIScript_Shows(int64_t llCallLogNo, int nIndex) override
    {
        return m_target && m_target->AIScript_Shows(llCallLogNo, nIndex);
    }
    bool AIScript_IsSaving() override { return m_target && m_target->AIScript_IsSaving(); }
    void AIScript_BringToFront() override
    {
        if (m_target)
            m_target->AIScript_BringToFront();
    }
    void AIScript_Open(const AIScriptWindowFields &fields) override
    {
        if (m_target)
            m_target->AIScript_Open(fields);
    }

private:
    IRecordUi *m_target = nullptr;
};
