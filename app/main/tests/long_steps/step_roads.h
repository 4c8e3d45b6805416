// The roads the user takes into the long steps of the histories, the memos
// and the user data: a tab of the main area, a button of its page clicked
// through the display server, the file window and the message boxes the
// step shows answered as the user answers them.
#pragma once

#include "long_step.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CHoverButton;
class FileWindowUser;
class MessageBoxAnswerer;
class wxWindow;

namespace long_steps {

// A shown picture button under root that satisfies which; null when none.
CHoverButton *ShownButton(wxWindow *root, const std::function<bool(CHoverButton &)> &which);
// Shows the main area's tab and clicks its page's button of that name (or
// tooltip) as the user does; the click is queued.
void ClickOnTab(IStepWorld &world, int nTabCode, const std::string &strName);
// Clicks a picture button through the display server.
void ClickButton(CHoverButton &button);

// The user typing a path into a file or folder window of the toolkit, on
// each tick of a timer: the path first (which opens its location box), then
// Enter, again while a busy display loses it. The window going is where the
// step's work begins: the step is marked begun then.
class CPathTyper {
public:
    CPathTyper(IStepWorld &world, std::string strPath) : m_world(world), m_strPath(std::move(strPath)) {}
    void Tick(wxWindow &window);
    // Only the mark, for a window that another user types into.
    void MarkBegunWhenGone(wxWindow &window);

private:
    IStepWorld &m_world;
    std::string m_strPath;
    wxWindow *m_pWatched = nullptr;
    int m_nTicks = 0;
};

// What the user does in the windows a step opens: Enter in its file window
// (the offered name in the documents folder), and the given answer to each
// message box; the texts of the boxes are kept.
class CStepAnswers {
public:
    CStepAnswers(const std::string &strFileWindowShot, int nBoxAnswer);
    ~CStepAnswers();
    const std::vector<std::string> &Boxes() const;
    // A box that begins with the text has been answered and the step's
    // handler has let go of its loops.
    bool Answered(const std::string &strBegin) const;
    // When a box that begins with the text was first shown.
    std::optional<std::chrono::steady_clock::time_point> ShownAt(const std::string &strBegin) const;

private:
    class CShownBoxes;
    std::unique_ptr<FileWindowUser> m_files;
    std::unique_ptr<MessageBoxAnswerer> m_boxes;
    std::unique_ptr<CShownBoxes> m_shown;
};

// An export of a page: its rows seeded, its 내보내기 clicked, the offered
// file (a workbook whose name holds strFile) taken in the documents folder,
// which is the step's own, and the question at its end (which begins with
// strDone) answered 아니요.
LongStep ExportStep(const std::string &name, std::size_t nBytes, int nTabCode, std::function<void(IStepWorld &)> seed,
                    const std::string &strDone, const std::string &strFile);

// Answers kept from a step's start to its end.
using StepAnswers = std::shared_ptr<std::unique_ptr<CStepAnswers>>;

} // namespace long_steps
