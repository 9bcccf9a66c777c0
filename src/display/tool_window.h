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
// window's top (or left) edge as far as the place allows. When the strips
// have no such place, the frame lies over the main window at its minimum
// size, clear of the parts that must stay in sight (keepClear), covering as
// little of the other windows as it can and then as little of the main
// window.
QRect placeBeside(const QRect& mainFrame, std::span<const QRect> keepClear, std::span<const QRect> others,
                  const QSize& wanted, const QSize& minimum, const QRect& available);

// Moves and sizes `tool` (made to its wanted size already) beside `main` on
// main's screen, clear of the screen rectangles `keepClear` and of the other
// tool windows of main that are open.
void placeToolWindow(QWidget& tool, const QWidget& main, std::span<const QRect> keepClear);

// Shows a tool window of the laboratory `main`: the first time beside it,
// clear of keepClear; later where the user left it. A window that is open
// already comes to the front.
void showToolWindow(QWidget& tool, const QWidget& main, bool first, std::span<const QRect> keepClear);

// Escape (and Ctrl+W unless the window has an item of its own for it) close
// the window.
void addCloseKeys(QWidget& window, bool ctrlW = true);

}  // namespace lattirune
