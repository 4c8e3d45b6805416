// The yardstick of the idle-memory benchmark: a wx program that shows one
// empty frame of the main window's size and then waits, started the same
// way as the program, so that what wx and GTK take alone is known.
#include <wx/app.h>
#include <wx/frame.h>

class EmptyFrameApp : public wxApp {
public:
    bool OnInit() override
    {
        auto *frame = new wxFrame(nullptr, wxID_ANY, "empty", wxDefaultPosition, wxSize(637, 610));
        frame->Show();
        return true;
    }
};

wxIMPLEMENT_APP(EmptyFrameApp);
