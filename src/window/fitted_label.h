#pragma once

class QLabel;

namespace lattirune {

// Keeps the whole text of label visible in the label's own width: a text
// wider than that is drawn narrower (first smaller, then condensed) instead
// of losing its last characters. The label keeps its place, its size, its
// font and its text; only the painting changes.
void keepTextWithinWidth(QLabel& label);

}  // namespace lattirune
