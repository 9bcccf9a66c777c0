#pragma once

#include <QCoreApplication>
#include <cstdio>
#include <memory>

#include "lab/lab.h"
#include "window/form1.h"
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

// A laboratory with its main window shown: what the measuring programs time.
struct ShownLaboratory {
    ShownLaboratory() {
        form.setMessageSink(&sink);
        form.show();
        QCoreApplication::processEvents();
    }
    std::unique_ptr<Lab> labOwner = std::make_unique<Lab>();  // on the heap: a laboratory is large
    Lab& lab = *labOwner;
    StderrSink sink;
    TForm1 form{lab};
};

}  // namespace lattirune
