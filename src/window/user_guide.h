#pragma once

#include <QDialog>

class QTextBrowser;

namespace lattirune {

// "Help" ▸ "User guide": the guide to the laboratory (docs/guide.md, built
// into the program) in a window of its own that can stay open beside the
// laboratory.
class UserGuide : public QDialog {
    Q_OBJECT
public:
    explicit UserGuide(QWidget* parent = nullptr);

    QTextBrowser& text() { return *m_text; }

    // The guide's Markdown text as built in.
    static QString markdown();

private:
    QTextBrowser* m_text;
};

}  // namespace lattirune
