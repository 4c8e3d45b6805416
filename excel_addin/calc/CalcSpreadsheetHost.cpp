/*
 * Connects the add-in's host interface to one Calc document: selections are read from its model,
 * and messages appear as OK boxes from the given factory.
 */
#include "CalcSpreadsheetHost.h"

#include "CalcSelection.h"
#include "app_titles.h"

#include "UnoText.h"

#include <com/sun/star/awt/MessageBoxButtons.hpp>
#include <com/sun/star/awt/MessageBoxType.hpp>
#include <com/sun/star/awt/XMessageBox.hpp>

using namespace css;

namespace {

OUString FromUtf8(const char *text)
{
    return OUString::fromUtf8(text);
}

} // namespace

CCalcSpreadsheetHost::CCalcSpreadsheetHost(uno::Reference<frame::XModel> model,
                                           uno::Reference<awt::XMessageBoxFactory> boxes,
                                           uno::Reference<awt::XWindowPeer> parent)
    : m_model(std::move(model)), m_boxes(std::move(boxes)), m_parent(std::move(parent))
{
}

// Each call reads the selection afresh, and the result is null when no cells are selected or
// reading fails.
std::unique_ptr<ISpreadsheetSelection> CCalcSpreadsheetHost::ReadSelection()
{
    return CCalcSelection::FromModel(m_model);
}

void CCalcSpreadsheetHost::ShowMessage(const std::string &text)
{
    // Without a factory the message is dropped silently.
    if (!m_boxes.is())
        return;
    try {
        const uno::Reference<awt::XMessageBox> box =
            m_boxes->createMessageBox(m_parent, awt::MessageBoxType_MESSAGEBOX, awt::MessageBoxButtons::BUTTONS_OK,
                                      FromUtf8(kProductTitle), FromUtf8(text.c_str()));
        // execute returns only once the user has closed the box, so the caller waits here.
        if (box.is())
            box->execute();
    } catch (const uno::Exception &) {
        // A box that cannot be shown must not stop the click.
    }
}
