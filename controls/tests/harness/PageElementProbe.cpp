#include "PageElementProbe.h"

#include "CWebWindow.h"

#include <cstdio>

std::optional<wxPoint> PageElementCentre(CWebWindow &web, const std::string &element)
{
    // On a busy machine the engine now and then answers a script with the
    // value of the script before it: the answer carries a mark of its own
    // script, and a stale one is asked for again.
    static int s_nAsked = 0;
    const std::string mark = "centre" + std::to_string(++s_nAsked) + " ";
    const std::string script = "(function(){var e=" + element + ";if(!e)return '';var r=e.getBoundingClientRect();" +
                               "return '" + mark +
                               "'+Math.round(r.left+r.width/2)+' '+Math.round(r.top+r.height/2);})()";
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::string out;
        if (!web.RunPageScript(script, &out) || out.rfind(mark, 0) != 0)
            continue;
        int x = 0, y = 0;
        if (std::sscanf(out.c_str() + mark.size(), "%d %d", &x, &y) != 2)
            return std::nullopt;
        wxWindow *view = web.View() ? web.View() : &web;
        return view->ClientToScreen(wxPoint(x, y));
    }
    return std::nullopt;
}
