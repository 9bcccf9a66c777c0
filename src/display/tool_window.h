#pragma once

#include <QRect>
#include <QSize>
#include <initializer_list>

class QWidget;

// Where the laboratory's tool windows open and how they close.
namespace lattirune {

// The frame of a tool window of frame size `wanted` (at least `minimum` if it
// must shrink) beside a main window's frame, inside the `available` part of
// the screen: to the right of the main window if it fits there, else to its
// left, else in the wider of those two strips shrunk to fit. When neither
// strip is `minimum` wide, it lies over the main window but beside the
// controls that must stay in sight (keepClear, empty for none): in the wider
// part of the screen left or right of them. The top is the main window's
// top, moved up as far as the window's height asks to stay on the screen.
QRect placeBeside(const QRect& mainFrame, const QRect& keepClear, const QSize& wanted, const QSize& minimum,
                  const QRect& available);

// Moves and sizes `tool` (made to its wanted size already) beside `main` on
// main's screen, clear of the widgets `keepClear` of the main window.
void placeToolWindow(QWidget& tool, const QWidget& main, std::initializer_list<const QWidget*> keepClear);

// Escape (and Ctrl+W unless the window has an item of its own for it) close
// the window.
void addCloseKeys(QWidget& window, bool ctrlW = true);

}  // namespace lattirune
