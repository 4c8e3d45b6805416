/*
 * Opens the control's notices and its modal information window, and holds them by weak references,
 * which turn null when a window is deleted. Notices go through Show, which fills an empty slot
 * with a new window or raises the one there, its text unchanged. The information window lives on
 * ShowMyInfo's stack instead.
 */
#include "CTellaneWxUi.h"

#include "CTellaneMyInfoDlg.h"
#include "CTellaneNoticeDlg.h"
#include "TellaneUiTexts.h"

CTellaneWxUi::~CTellaneWxUi()
{
    if (m_refusal)
        m_refusal->Destroy();
    for (auto &[window, dlg] : m_windows)
        if (dlg)
            dlg->Destroy();
}

void CTellaneWxUi::ShowLoginRefusal(int32_t, const std::string &text)
{
    // A new refusal replaces the text of one still open.
    if (m_refusal)
        m_refusal->Destroy();
    // Destroy may delete the window later, and until then the reference still points to it;
    // clearing it makes Show build a new one.
    m_refusal = nullptr;
    Show(m_refusal, kLoginRefusalTitle, {}, text);
}

void CTellaneWxUi::ShowWindow(Window window)
{
    const TellaneWindowText text = WindowText(window);
    Show(m_windows[window], text.title, text.heading, text.body);
}

int32_t CTellaneWxUi::ShowMyInfo(int32_t nPage, ITellane &tellane)
{
    // ShowModal below runs its own event loop, so a second call can arrive before the first
    // returns.
    if (m_myInfo) {
        m_myInfo->Raise();
        return 0;
    }
    CTellaneMyInfo model(tellane);
    const bool loaded = model.Load();
    CTellaneMyInfoDlg dlg(model, loaded, MyInfoSectionOfPage(nPage));
    m_myInfo = &dlg;
    dlg.ShowModal();
    return model.Flags();
}

CTellaneNoticeDlg *CTellaneWxUi::OpenWindow(Window window) const
{
    const auto it = m_windows.find(window);
    return it == m_windows.end() ? nullptr : it->second.get();
}

void CTellaneWxUi::Show(wxWeakRef<CTellaneNoticeDlg> &slot, const std::string &title, const std::string &heading,
                        const std::string &body)
{
    if (!slot || slot->IsBeingDeleted())
        slot = new CTellaneNoticeDlg(title, heading, body);
    slot->Show();
    slot->Raise();
}
