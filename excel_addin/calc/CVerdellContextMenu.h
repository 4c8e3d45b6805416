// Adds the add-in's two entries to the cell context menu of a Calc view:
// after a separator, the message entry and then the call entry.
#pragma once

#include <com/sun/star/ui/XContextMenuInterceptor.hpp>
#include <cppuhelper/implbase1.hxx>

class CVerdellContextMenu : public cppu::WeakImplHelper1<css::ui::XContextMenuInterceptor> {
public:
    css::ui::ContextMenuInterceptorAction SAL_CALL
    notifyContextMenuExecute(const css::ui::ContextMenuExecuteEvent &event) override;
};
