// The protocol handler of the add-in's commands: one per frame, as the
// office creates it; a command runs the click on the frame's document.
#pragma once

#include "UnoText.h"

#include <com/sun/star/frame/XDispatch.hpp>
#include <com/sun/star/frame/XDispatchProvider.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/lang/XInitialization.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <cppuhelper/implbase4.hxx>

// Implements both the provider that answers for a command URL and the dispatch that runs it, so
// one instance can serve a query and the call that follows. The context is there from
// construction, while the frame arrives later through initialize, which has to come before any
// command that needs the document. Lifetime goes by UNO reference count, so instances belong in a
// Reference and are not deleted by hand.
class CVerdellDispatch
    : public cppu::WeakImplHelper4<css::frame::XDispatchProvider, css::frame::XDispatch,
                                  css::lang::XInitialization, css::lang::XServiceInfo> {
public:
    explicit CVerdellDispatch(css::uno::Reference<css::uno::XComponentContext> context);

    // XInitialization: the frame comes first.
    void SAL_CALL initialize(const css::uno::Sequence<css::uno::Any> &arguments) override;

    // XDispatchProvider
    css::uno::Reference<css::frame::XDispatch> SAL_CALL queryDispatch(const css::util::URL &url,
                                                                      const OUString &targetFrame,
                                                                      sal_Int32 searchFlags) override;
    css::uno::Sequence<css::uno::Reference<css::frame::XDispatch>> SAL_CALL
    queryDispatches(const css::uno::Sequence<css::frame::DispatchDescriptor> &requests) override;

    // XDispatch
    void SAL_CALL dispatch(const css::util::URL &url,
                           const css::uno::Sequence<css::beans::PropertyValue> &arguments) override;
    void SAL_CALL addStatusListener(const css::uno::Reference<css::frame::XStatusListener> &listener,
                                    const css::util::URL &url) override;
    void SAL_CALL removeStatusListener(const css::uno::Reference<css::frame::XStatusListener> &listener,
                                       const css::util::URL &url) override;

    // Static, because the component's entry table needs the names before an instance exists.
    static OUString ImplementationName();
    static css::uno::Sequence<OUString> ServiceNames();

    // XServiceInfo
    OUString SAL_CALL getImplementationName() override;
    sal_Bool SAL_CALL supportsService(const OUString &name) override;
    css::uno::Sequence<OUString> SAL_CALL getSupportedServiceNames() override;

private:
    css::uno::Reference<css::uno::XComponentContext> m_context;
    // Weak, so the handler doesn't keep a closed frame alive or form a cycle with a frame that
    // holds its dispatches. Each use has to fetch a hard reference and test it, since the frame
    // may be gone by then.
    css::uno::WeakReference<css::frame::XFrame> m_frame;
};
