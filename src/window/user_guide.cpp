/*
 * Shows the built-in Markdown guide in a non-modal dialog, reading the text once, at construction.
 */
#include "window/user_guide.h"

#include <QFile>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

// The guide lives in a resource of this static library, like the icon.
static void initGuideResource() { Q_INIT_RESOURCE(guide); }

namespace lattirune {

UserGuide::UserGuide(QWidget* parent) : QDialog(parent), m_text(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("UserGuide"));
    setWindowTitle(tr("Lattirune user guide"));
    setModal(false);
    resize(680, 720);
    m_text->setObjectName(QStringLiteral("GuideText"));
    m_text->setOpenExternalLinks(true);
    m_text->document()->setDocumentMargin(12);
    m_text->setMarkdown(markdown());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
}

QString UserGuide::markdown() {
    // Must come before the open: resources in a static library may not be registered until
    // Q_INIT_RESOURCE refers to them. Repeated calls do no harm.
    initGuideResource();
    QFile file(QStringLiteral(":/docs/guide.md"));
    // The message takes the guide's place as the text, so the dialog still opens.
    if (!file.open(QIODevice::ReadOnly)) return tr("The guide is missing from this build of Lattirune.");
    return QString::fromUtf8(file.readAll());
}

}  // namespace lattirune
