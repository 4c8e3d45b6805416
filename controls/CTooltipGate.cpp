/*
 * Connects to the query-tooltip signal of the window's GTK widget and asks m_mayShow at each
 * query; a refusal stops the signal before the toolkit can answer. The GTK functions are looked up
 * by name at run time. If one is missing, or the window has no widget, m_pWidget stays null and
 * Recheck and the destructor do nothing. Without GTK the gate connects nothing.
 */
#include "CTooltipGate.h"

#include <wx/window.h>

#ifdef __WXGTK__

#include "gtk_symbols.h"

namespace {

using gtk_symbols::Lookup;

using Callback = void (*)();
using ConnectFn = unsigned long (*)(void *instance, const char *signal, Callback handler, void *data,
                                    void (*destroy)(void *, void *), int flags);
using DisconnectFn = void (*)(void *instance, unsigned long id);
using StopEmissionFn = void (*)(void *instance, const char *signal);
using TriggerQueryFn = void (*)(void *widget);

struct TooltipFunctions {
    ConnectFn connect = Lookup<ConnectFn>("g_signal_connect_data");
    DisconnectFn disconnect = Lookup<DisconnectFn>("g_signal_handler_disconnect");
    StopEmissionFn stopEmission = Lookup<StopEmissionFn>("g_signal_stop_emission_by_name");
    TriggerQueryFn triggerQuery = Lookup<TriggerQueryFn>("gtk_widget_trigger_tooltip_query");

    bool Complete() const { return connect && disconnect && stopEmission && triggerQuery; }
};

const TooltipFunctions &Functions()
{
    // Looked up once, on the first call, and shared by all gates.
    static const TooltipFunctions functions;
    return functions;
}

constexpr char kQueryTooltip[] = "query-tooltip";

} // namespace

CTooltipGate::CTooltipGate(wxWindow &window, std::function<bool()> mayShow) : m_mayShow(std::move(mayShow))
{
    const TooltipFunctions &f = Functions();
    void *widget = window.GetConnectWidget();
    if (!f.Complete() || widget == nullptr)
        return;
    // Ahead of the toolkit's own answer, which shows the window's text.
    m_nHandler =
        f.connect(widget, kQueryTooltip, reinterpret_cast<Callback>(&CTooltipGate::OnQueryTooltip), this, nullptr, 0);
    // An id of 0 means the connection failed; m_pWidget then stays null, so nothing is
    // disconnected later.
    if (m_nHandler != 0)
        m_pWidget = widget;
}

CTooltipGate::~CTooltipGate()
{
    // The widget must still exist here, so the gate has to go before it. Without the disconnect
    // the signal would call OnQueryTooltip with a dead gate.
    if (m_pWidget != nullptr)
        Functions().disconnect(m_pWidget, m_nHandler);
}

void CTooltipGate::Recheck()
{
    if (m_pWidget != nullptr)
        Functions().triggerQuery(m_pWidget);
}

int CTooltipGate::OnQueryTooltip(void *widget, int, int, int, void *, void *self)
{
    const auto *gate = static_cast<const CTooltipGate *>(self);
    // An empty m_mayShow counts as permission; calling it would throw.
    if (!gate->m_mayShow || gate->m_mayShow())
        return 0; // the toolkit's own answer follows
    // No answer after this one: the tooltip stays hidden, or goes.
    Functions().stopEmission(widget, kQueryTooltip);
    // Both paths return 0; only the stopped emission makes this one a refusal.
    return 0;
}

#else

CTooltipGate::CTooltipGate(wxWindow &, std::function<bool()> mayShow) : m_mayShow(std::move(mayShow)) {}

CTooltipGate::~CTooltipGate() = default;

void CTooltipGate::Recheck() {}

int CTooltipGate::OnQueryTooltip(void *, int, int, int, void *, void *)
{
    return 0;
}

#endif
