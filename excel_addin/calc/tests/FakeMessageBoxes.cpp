/*
 * Hands out message boxes that show nothing: createMessageBox wraps title and message in a box,
 * execute passes both back to the factory through Record, and Shown returns a copy of the list.
 * The mutex guards that list, so a test may poll it while the office runs a box.
 */
#include "FakeMessageBoxes.h"

using namespace css;

namespace {

std::string Utf8(const OUString &text)
{
    return OUStringToOString(text, RTL_TEXTENCODING_UTF8).getStr();
}

class CFakeBox : public cppu::WeakImplHelper1<awt::XMessageBox> {
public:
    CFakeBox(rtl::Reference<CFakeMessageBoxes> owner, OUString caption, OUString text)
        : m_owner(std::move(owner)), m_caption(std::move(caption)), m_text(std::move(text))
    {
    }
    OUString SAL_CALL getCaptionText() override { return m_caption; }
    void SAL_CALL setCaptionText(const OUString &caption) override { m_caption = caption; }
    OUString SAL_CALL getMessageText() override { return m_text; }
    void SAL_CALL setMessageText(const OUString &text) override { m_text = text; }
    sal_Int16 SAL_CALL execute() override
    {
        // The texts are read here and not at creation, so later setCaptionText and setMessageText
        // calls count, and a box that is never executed leaves no record.
        m_owner->Record({Utf8(m_caption), Utf8(m_text)});
        return 1;
    }

private:
    // Keeps the factory alive as long as a box exists, since execute calls it.
    rtl::Reference<CFakeMessageBoxes> m_owner;
    OUString m_caption;
    OUString m_text;
};

} // namespace

uno::Reference<awt::XMessageBox> CFakeMessageBoxes::createMessageBox(const uno::Reference<awt::XWindowPeer> &,
                                                                     awt::MessageBoxType, sal_Int32,
                                                                     const OUString &title, const OUString &message)
{
    return new CFakeBox(this, title, message);
}

std::vector<ShownBox> CFakeMessageBoxes::Shown()
{
    std::lock_guard lock(m_mutex);
    return m_shown;
}

void CFakeMessageBoxes::Record(ShownBox box)
{
    std::lock_guard lock(m_mutex);
    m_shown.push_back(std::move(box));
}
