/*
 * Turns the values read after the information window closed into a plan, without storing or
 * deleting anything itself. The main number is cleaned and mapped to the line's own number before
 * it is compared with the stored one.
 */
#include "MyInfoReturn.h"

#include "TellaneMyInfo.h"
#include "UserPhoneInfo.h"

#include <cctype>
#include <string_view>

namespace {

std::string Trimmed(std::string_view text)
{
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

} // namespace

MyInfoReturnPlan PlanAfterMyInfo(const MyInfoReturnInput &input)
{
    MyInfoReturnPlan plan;
    plan.strMainNumber = Trimmed(input.strEnvMainNum);
    // The literal text "(null)" is treated as no number.
    if (plan.strMainNumber == "(null)")
        plan.strMainNumber.clear();
    // An empty lineOf must be skipped, since calling an empty std::function throws.
    if (!plan.strMainNumber.empty() && input.lineOf) {
        if (const CUserPhone_Info_Data *line = input.lineOf(plan.strMainNumber))
            plan.strMainNumber = line->strUserPhone;
    }
    // An empty number never replaces the stored caller.
    plan.bStoreMainCaller = !plan.strMainNumber.empty() && plan.strMainNumber != input.strStoredMainCaller;
    plan.bDeleteLegacyShortcut = input.strAppRun == "1";
    plan.bPasswordChanged = (input.nFlags & kMyInfoChangedPassword) != 0;
    return plan;
}
