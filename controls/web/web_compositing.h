// How the program's web views draw. WebKit's accelerated compositing, on an
// X display that offers it no GPU path, leaves parts of a web window
// unpainted once a window over it closes (a grey strip stayed under the
// conversation window's search box after a message box). Every web view of
// the program draws without it; a user who set the engine's own switch
// keeps his choice.
#pragma once

// Sets the engine's switch for this process unless it is set already; call
// before the first web view is made. False when the environment refused it.
bool DrawWebViewsWithoutCompositing();
