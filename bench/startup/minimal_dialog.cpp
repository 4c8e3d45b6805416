// The yardstick of the start-up benchmark: the least a wx program does to
// show a dialog of the login window's size. Started the same way as the
// program, it tells how much of the program's start-up is wx and GTK alone.
#include <wx/app.h>
#include <wx/dialog.h>

class MinimalDialogApp : public wxApp {
public:
    bool OnInit() override
    {
        auto *dialog = new wxDialog(nullptr, wxID_ANY, "minimal", wxDefaultPosition, wxSize(328, 260), wxBORDER_NONE);
        dialog->CentreOnScreen();
        dialog->Show();
        return true;
    }
};

wxIMPLEMENT_APP(MinimalDialogApp);
