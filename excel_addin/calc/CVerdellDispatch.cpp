/*
 * Handles the add-in's command URLs in a Calc frame. The office hands over the frame through
 * initialize, asks queryDispatch whether a URL is served, and then calls dispatch on the same
 * object. Dispatch gathers the frame's model, a message box factory and a parent window into a
 * host that lives for that one call, and passes it to the add-in's click handler. One URL check
 * decides in queryDispatch, dispatch and addStatusListener alike.
 */
#include "CVerdellDispatch.h"

#include "CalcSpreadsheetHost.h"
#include "Verdell.h"
#include "VerdellCommands.h"

#include <com/sun/star/awt/Toolkit.hpp>
#include <com/sun/star/frame/FeatureStateEvent.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XStatusListener.hpp>
#include <cppuhelper/supportsservice.hxx>

using namespace css;

namespace {

// Protocol and path must both match exactly, case included; our protocol with another path is
// refused.
bool IsOurCommand(const util::URL &url)
{
    return url.Protocol.equalsAscii(kVerdellProtocol) &&
           (url.Path.equalsAscii(kSendMessagePath) || url.Path.equalsAscii(kMakeCallPath));
}

} // namespace

CVerdellDispatch::CVerdellDispatch(uno::Reference<uno::XComponentContext> context) : m_context(std::move(context)) {}

// The frame is expected as the first argument. Without one m_frame stays as it was, and dispatch
// returns early when it holds no frame.
void CVerdellDispatch::initialize(const uno::Sequence<uno::Any> &arguments)
{
    uno::Reference<frame::XFrame> frame;
    if (arguments.getLength() > 0 && (arguments[0] >>= frame))
        m_frame = frame;
}

uno::Reference<frame::XDispatch> CVerdellDispatch::queryDispatch(const util::URL &url, const OUString &, sal_Int32)
{
    // A null answer tells the office that this handler does not serve the URL.
    if (!IsOurCommand(url))
        return nullptr;
    return this;
}

uno::Sequence<uno::Reference<frame::XDispatch>>
CVerdellDispatch::queryDispatches(const uno::Sequence<frame::DispatchDescriptor> &requests)
{
    // One slot per request in the same order; a request that is not ours leaves a null in its
    // slot, so positions still match.
    uno::Sequence<uno::Reference<frame::XDispatch>> dispatches(requests.getLength());
    auto *out = dispatches.getArray();
    for (sal_Int32 i = 0; i < requests.getLength(); ++i)
        out[i] = queryDispatch(requests[i].FeatureURL, requests[i].FrameName, requests[i].SearchFlags);
    return dispatches;
}

void CVerdellDispatch::dispatch(const util::URL &url, const uno::Sequence<beans::PropertyValue> &arguments)
{
    if (!IsOurCommand(url))
        return;
    const uno::Reference<frame::XFrame> frame(m_frame);
    if (!frame.is())
        return;
    uno::Reference<frame::XController> controller = frame->getController();
    uno::Reference<frame::XModel> model = controller.is() ? controller->getModel() : nullptr;

    // A factory passed as an argument takes precedence over the toolkit. An argument of another
    // type leaves the reference empty, and the toolkit is then tried; if that fails too, the host
    // gets an empty reference.
    uno::Reference<awt::XMessageBoxFactory> boxes;
    for (const beans::PropertyValue &argument : arguments)
        if (argument.Name.equalsAscii(kMessageBoxFactoryArgument))
            argument.Value >>= boxes;
    if (!boxes.is()) {
        try {
            boxes.set(awt::Toolkit::create(m_context), uno::UNO_QUERY);
        } catch (const uno::Exception &) {
        }
    }
    uno::Reference<awt::XWindowPeer> parent(frame->getContainerWindow(), uno::UNO_QUERY);
    CCalcSpreadsheetHost host(model, boxes, parent);
    // The check at the top let only two paths through, so anything but the message path is the
    // call path here.
    if (url.Path.equalsAscii(kSendMessagePath))
        VerdellOnSendMessageClick(host);
    else
        VerdellOnMakeCallClick(host);
}

// Reports the state once, at registration, and does not keep the listener. The state depends on
// the URL alone, so it has no later change to report, and removeStatusListener has nothing to
// undo.
void CVerdellDispatch::addStatusListener(const uno::Reference<frame::XStatusListener> &listener,
                                         const util::URL &url)
{
    if (!listener.is())
        return;
    frame::FeatureStateEvent state;
    state.FeatureURL = url;
    state.IsEnabled = IsOurCommand(url);
    state.Source = static_cast<cppu::OWeakObject *>(this);
    listener->statusChanged(state);
}

void CVerdellDispatch::removeStatusListener(const uno::Reference<frame::XStatusListener> &, const util::URL &) {}

OUString CVerdellDispatch::ImplementationName()
{
    return OUString::createFromAscii(kDispatchImplementation);
}

uno::Sequence<OUString> CVerdellDispatch::ServiceNames()
{
    const OUString service("com.sun.star.frame.ProtocolHandler");
    return uno::Sequence<OUString>(&service, 1);
}

OUString CVerdellDispatch::getImplementationName()
{
    return ImplementationName();
}

sal_Bool CVerdellDispatch::supportsService(const OUString &name)
{
    return cppu::supportsService(this, name);
}

uno::Sequence<OUString> CVerdellDispatch::getSupportedServiceNames()
{
    return ServiceNames();
}
