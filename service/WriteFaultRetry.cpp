#include "WriteFaultRetry.h"

void CWriteFaultRetry::Retried(bool bWhole)
{
    // A try that stored everything says nothing of a disk that takes small
    // writes only: a fault after it is tried at once again.
    if (bWhole)
        Forget();
    else
        m_bTriedThisMinute = true;
}

void CWriteFaultRetry::Forget()
{
    m_bOwed = false;
    m_bTriedThisMinute = false;
}
