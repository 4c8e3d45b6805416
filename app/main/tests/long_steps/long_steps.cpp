/*
 * Calls each area's step builder afresh every time and joins the results in the order listed.
 */
#include "long_step.h"

namespace long_steps {

std::vector<LongStep> AllSteps()
{
    std::vector<LongStep> all;
    for (std::vector<LongStep> (*part)() :
         {&AddressbookSteps, &RecordSteps, &PictureSteps, &ImportSteps, &UserDataSteps, &HistorySteps}) {
        std::vector<LongStep> steps = part();
        // Moving avoids copying steps that die with this pass.
        all.insert(all.end(), std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end()));
    }
    return all;
}

} // namespace long_steps
