// The address book's long steps: the company book's refresh.
#include "long_step.h"

#include "CAddressbookMngDlg.h"
#include "CAddressbookTree.h"
#include "CHalvickDlg.h"
#include "CMainAreaDlg.h"
#include "DemoSeed.h"
#include "MainWindowIds.h"
#include "addressbook_menu_rules.h"
#include "popup_menu_probe.h"

namespace long_steps {

namespace {

using namespace std::chrono_literals;

constexpr int kBookCompany = 3;
constexpr int kCompanyEntries = 50000;

CAddressbookTree &Tree(IStepWorld &world)
{
    return world.Main().AddressbookPage()->Tree();
}

std::string RootLabel(IStepWorld &world, int nAgType)
{
    const AbTreeNode *root = Tree(world).Model().Root(nAgType);
    return root ? root->strLabel : std::string();
}

// Right-clicks a book's root on the address-book page and picks a command.
void ChooseOnRoot(IStepWorld &world, int nAgType, int command)
{
    world.Main().MainArea()->ShowTab(MAINTAB_ADDRESSBOOK);
    world.Main().Raise();
    world.PumpUntil([] { return false; }, 0s);
    const AbTreeNode *root = Tree(world).Model().Root(nAgType);
    Require(root != nullptr, "no root of book " + std::to_string(nAgType));
    const wxRect label = Tree(world).TextRect(root);
    const wxPoint at = Tree(world).ClientToScreen(wxPoint(label.x + label.width / 2, label.y + label.height / 2));
    const popup_menu_probe::MenuChoice choice =
        popup_menu_probe::RightClickMenu(at, popup_menu_probe::EntryWithId(command));
    Require(choice.bChosen, "the menu entry was not chosen: " + choice.stage);
}

} // namespace

std::vector<LongStep> AddressbookSteps()
{
    std::vector<LongStep> steps;
    {
        LongStep step;
        step.name = "CompanyBookRefresh";
        // The service's answer for 50,000 entries of the seeded texts.
        step.nBytesCarried = static_cast<std::size_t>(kCompanyEntries) * 600;
        step.prepare = [](IStepWorld &world) {
            Json::Value seed(Json::objectValue);
            seed["kind"] = kBookCompany;
            seed["count"] = kCompanyEntries;
            world.Admin("seed-addresses", seed);
        };
        step.start = [](IStepWorld &world) { ChooseOnRoot(world, kBookCompany, AbCmd::kReGet); };
        step.ended = [](IStepWorld &world) {
            return RootLabel(world, kBookCompany) == "사내주소록 (" + std::to_string(kCompanyEntries) + ")";
        };
        steps.push_back(std::move(step));
    }
    return steps;
}

} // namespace long_steps
