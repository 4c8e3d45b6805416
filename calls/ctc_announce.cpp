#include "ctc_announce.h"

std::optional<CtcAnnounceLook> CtcAnnounceLookOf(int nCidType)
{
    switch (nCidType) {
    case 1:
        return CtcAnnounceLook{340, 200, 8000};
    case 2:
        return CtcAnnounceLook{338, 198, 10000};
    default:
        return std::nullopt;
    }
}
