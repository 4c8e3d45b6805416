/*
 * Sets one environment variable without overwriting; an existing value stays and still counts as
 * success.
 */
#include "web_compositing.h"

#include <cstdlib>

namespace {

constexpr char kCompositingSwitch[] = "WEBKIT_DISABLE_COMPOSITING_MODE";

} // namespace

bool DrawWebViewsWithoutCompositing()
{
    return ::setenv(kCompositingSwitch, "1", 0) == 0;
}
