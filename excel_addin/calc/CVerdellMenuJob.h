// Runs when the office creates a document view: a Calc view gets the
// add-in's context-menu entries.
#pragma once

#include "UnoText.h"

#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/task/XJob.hpp>
#include <cppuhelper/implbase2.hxx>

class CVerdellMenuJob : public cppu::WeakImplHelper2<css::task::XJob, css::lang::XServiceInfo> {
public:
    css::uno::Any SAL_CALL execute(const css::uno::Sequence<css::beans::NamedValue> &arguments) override;

    static OUString ImplementationName();
    static css::uno::Sequence<OUString> ServiceNames();

    OUString SAL_CALL getImplementationName() override;
    sal_Bool SAL_CALL supportsService(const OUString &name) override;
    css::uno::Sequence<OUString> SAL_CALL getSupportedServiceNames() override;
};
