#pragma once

#include <QRect>
#include <QSize>
#include <span>

class QWidget;

// Where the laboratory's tool windows open and how they close.
namespace lattirune {

// The frame of a tool window of frame size `wanted` beside a main window's
// frame, inside the `available` part of the screen, clear of the windows
// already open there (`others`): in the strip right of the main window,
// else left of it, else below it, else above it, in the first free place of
// the wanted size; failing that, in the first free place at least `minimum`
// large, shrunk to fit. Beside a main window the frame keeps the main
// window's top (or left) edge as far as the place allows. When no free place
// is that large, the other windows are no longer avoided; and when even the
// strips are too narrow, the frame lies over the main window but beside the
// controls that must stay in sight (keepClear, empty for none): in the
// wider part of the screen left or right of them.
QRect placeBeside(const QRect& mainFrame, const QRect& keepClear, std::span<const QRect> others,
                  const QSize& wanted, const QSize& minimum, const QRect& available);

// Moves and sizes `tool` (made to its wanted size already) beside `main` on
// main's screen, clear of the widgets `keepClear` of the main window and of
// the other tool windows of main that are open.
void placeToolWindow(QWidget& tool, const QWidget& main, std::span<const QWidget* const> keepClear);

// Shows a tool window of the laboratory `main`: the first time beside it,
// clear of the controls keepClear; later where the user left it. A window
// that is open already comes to the front.
void showToolWindow(QWidget& tool, const QWidget& main, bool first,
                    std::span<const QWidget* const> keepClear);

// Escape (and Ctrl+W unless the window has an item of its own for it) close
// the window.
void addCloseKeys(QWidget& window, bool ctrlW = true);

}  // namespace lattirune
