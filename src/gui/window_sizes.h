// The sizes several windows share, in pixels. A size only one window uses
// stays in that window's file.
#pragma once

#include <QSize>

namespace tarvik {

// The main window's smallest width (large toolbar icons may need more) and
// its height, fixed unless large toolbar icons need more; also the
// screenshot mode's window.
inline constexpr int kMainWindowMinWidth = 510;
inline constexpr int kMainWindowHeight = 260;

// OK, Cancel, Next and the other push buttons of the dialogs.
inline constexpr QSize kDialogButtonSize{80, 25};

// Between a window's or panel's edge and its controls.
inline constexpr int kWindowMargin = 10;

// A menu icon; the small field buttons and the smallest toolbar show the
// same picture.
inline constexpr int kMenuIconSide = 16;

}  // namespace tarvik
