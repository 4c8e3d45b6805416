// Message boxes that the office asks the test for: each records its text
// and is closed with OK at once.
#pragma once

#include "UnoText.h"

#include <com/sun/star/awt/XMessageBox.hpp>
#include <com/sun/star/awt/XMessageBoxFactory.hpp>
#include <cppuhelper/implbase1.hxx>
#include <rtl/ref.hxx>

#include <mutex>
#include <string>
#include <vector>

struct ShownBox {
    std::string caption;
    std::string text;
};

class CFakeMessageBoxes : public cppu::WeakImplHelper1<css::awt::XMessageBoxFactory> {
public:
    css::uno::Reference<css::awt::XMessageBox> SAL_CALL createMessageBox(
        const css::uno::Reference<css::awt::XWindowPeer> &parent, css::awt::MessageBoxType type, sal_Int32 buttons,
        const OUString &title, const OUString &message) override;

    std::vector<ShownBox> Shown();
    void Record(ShownBox box);

private:
    std::mutex m_mutex;
    std::vector<ShownBox> m_shown;
};
