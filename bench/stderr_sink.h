#pragma once

#include <cstdio>

#include "window/message_sink.h"

namespace lattirune {

// A measuring program's message boxes: on standard error, so that nothing
// waits for a click while the clock runs.
class StderrSink : public MessageSink {
public:
    void showMessage(const QString& caption, const QString& text) override {
        std::fprintf(stderr, "message: %s: %s\n", qPrintable(caption), qPrintable(text));
    }
};

}  // namespace lattirune
