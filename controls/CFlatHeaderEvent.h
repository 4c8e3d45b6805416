// What the flat header tells its parent: a column drag begins or ends (the
// parent may veto either: a vetoed begin drags without the floating copy,
// a vetoed end keeps the order), a column was resized by its divider, or a
// column was clicked.
#pragma once

#include <wx/event.h>

class CFlatHeaderEvent : public wxNotifyEvent {
public:
    CFlatHeaderEvent(wxEventType type = wxEVT_NULL, int id = 0, int item = -1) : wxNotifyEvent(type, id), m_item(item)
    {
    }
    int GetItem() const { return m_item; }
    wxEvent *Clone() const override { return new CFlatHeaderEvent(*this); }

private:
    int m_item;
};

wxDECLARE_EVENT(HV_EVT_HEADER_BEGINDRAG, CFlatHeaderEvent);
wxDECLARE_EVENT(HV_EVT_HEADER_ENDDRAG, CFlatHeaderEvent);
wxDECLARE_EVENT(HV_EVT_HEADER_ITEM_RESIZED, CFlatHeaderEvent);
wxDECLARE_EVENT(HV_EVT_HEADER_ITEM_CLICK, CFlatHeaderEvent);
