#pragma once

#include <QString>

namespace lattirune {

// Where the window's message boxes go: a real box on the desktop, a line of
// output in the batch program, a recorder in the tests.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    // A box with one OK button; returns once it is answered.
    virtual void showMessage(const QString& caption, const QString& text) = 0;
};

}  // namespace lattirune
