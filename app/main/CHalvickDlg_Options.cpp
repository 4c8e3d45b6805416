// The options window of the main window: made once, shown again and
// refilled at each opening, told of the program's end before it goes.
#include "CHalvickDlg.h"

#include "CMainOptionsHost.h"
#include "CProgramUserOptDlg.h"

void CHalvickDlg::Popup_ProgramUserOpt(int nTab)
{
    if (!m_pOptionsHost)
        m_pOptionsHost = std::make_unique<CMainOptionsHost>(*this);
    if (!m_pProgramUserOptDlg)
        m_pProgramUserOptDlg = new CProgramUserOptDlg(this, *m_pOptionsHost);
    m_pProgramUserOptDlg->Show();
    m_pProgramUserOptDlg->SetUserOptData(m_ProgramUserOptData);
    m_pProgramUserOptDlg->Move(GetMainAreaPos(500, 636));
    m_pProgramUserOptDlg->Raise();
    if (nTab == 2)
        m_pProgramUserOptDlg->OnBnClicked_btnTabDataSave();
    else if (nTab == 3)
        m_pProgramUserOptDlg->OnBnClicked_btnTabUserCustom();
}

void CHalvickDlg::DestroyOptionsWindow()
{
    if (!m_pProgramUserOptDlg)
        return;
    m_pProgramUserOptDlg->OnProgramEnd();
    m_pProgramUserOptDlg->Destroy();
    m_pProgramUserOptDlg = nullptr;
}
