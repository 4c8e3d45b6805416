// Calc as the add-in's spreadsheet program: the document's selection and
// message boxes through the toolkit's message-box factory (a caller may
// hand another one in, as the tests do).
#pragma once

#include "SpreadsheetSelection.h"

#include <com/sun/star/awt/XMessageBoxFactory.hpp>
#include <com/sun/star/awt/XWindowPeer.hpp>
#include <com/sun/star/frame/XModel.hpp>

class CCalcSpreadsheetHost : public ISpreadsheetHost {
public:
    CCalcSpreadsheetHost(css::uno::Reference<css::frame::XModel> model,
                         css::uno::Reference<css::awt::XMessageBoxFactory> boxes,
                         css::uno::Reference<css::awt::XWindowPeer> parent);

    std::unique_ptr<ISpreadsheetSelection> ReadSelection() override;
    void ShowMessage(const std::string &text) override;

private:
    css::uno::Reference<css::frame::XModel> m_model;
    css::uno::Reference<css::awt::XMessageBoxFactory> m_boxes;
    css::uno::Reference<css::awt::XWindowPeer> m_parent;
};
