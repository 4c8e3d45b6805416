/*
 * Offers the add-in's commands on a right click in cells. The interceptor first checks that the
 * menu can be changed and that the selection is made of cells, then appends to the menu handed in
 * with the event. Each entry carries only a caption and a command URL, so choosing one goes
 * through the office's ordinary command dispatch and not back to this object. Nothing is kept
 * between two clicks.
 */
#include "CVerdellContextMenu.h"

#include "VerdellCommands.h"
#include "VerdellTexts.h"

#include "UnoText.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexContainer.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/XSheetCellRangeContainer.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/ui/ActionTriggerSeparatorType.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

using namespace css;
using css::uno::Reference;
using css::uno::UNO_QUERY;

namespace {

// The entries belong to cells only, not to drawings, charts or notes.
bool SelectsCells(const Reference<view::XSelectionSupplier> &supplier)
{
    if (!supplier.is())
        return false;
    const uno::Any selected = supplier->getSelection();
    // A selection of several ranges answers to the first interface, a single cell or one block to
    // the second, so both are asked.
    return Reference<sheet::XSheetCellRangeContainer>(selected, UNO_QUERY).is() ||
           Reference<table::XCellRange>(selected, UNO_QUERY).is();
}

// Appends by inserting at the current count: in a menu of 7 entries the new one gets index 7. An
// entry that cannot be created throws, and the caller catches it.
void AppendEntry(const Reference<container::XIndexContainer> &menu,
                 const Reference<lang::XMultiServiceFactory> &factory, const char *caption, const char *command)
{
    Reference<beans::XPropertySet> entry(factory->createInstance("com.sun.star.ui.ActionTrigger"), uno::UNO_QUERY_THROW);
    entry->setPropertyValue("Text", uno::Any(OUString::fromUtf8(caption)));
    entry->setPropertyValue("CommandURL", uno::Any(OUString::createFromAscii(command)));
    menu->insertByIndex(menu->getCount(), uno::Any(entry));
}

} // namespace

ui::ContextMenuInterceptorAction CVerdellContextMenu::notifyContextMenuExecute(const ui::ContextMenuExecuteEvent &event)
{
    try {
        Reference<container::XIndexContainer> menu(event.ActionTriggerContainer, UNO_QUERY);
        // The menu container is also the factory for its own entries and separators, so both
        // interfaces are asked of the same object.
        Reference<lang::XMultiServiceFactory> factory(event.ActionTriggerContainer, UNO_QUERY);
        if (!menu.is() || !factory.is() || !SelectsCells(event.Selection))
            return ui::ContextMenuInterceptorAction_IGNORED;
        // Each time anew: the menu is built for every right click, so no
        // entry of an earlier one is ever left to find.
        Reference<beans::XPropertySet> separator(factory->createInstance("com.sun.star.ui.ActionTriggerSeparator"),
                                                 uno::UNO_QUERY_THROW);
        separator->setPropertyValue("SeparatorType", uno::Any(ui::ActionTriggerSeparatorType::LINE));
        menu->insertByIndex(menu->getCount(), uno::Any(separator));
        AppendEntry(menu, factory, kSendMessageCaption, kSendMessageCommand);
        AppendEntry(menu, factory, kMakeCallCaption, kMakeCallCommand);
        // Tells the office that the menu changed and that other interceptors may still add to it.
        return ui::ContextMenuInterceptorAction_CONTINUE_MODIFIED;
    } catch (const uno::Exception &) {
        return ui::ContextMenuInterceptorAction_IGNORED;
    }
}
