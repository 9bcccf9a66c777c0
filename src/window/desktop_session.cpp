/*
 * Carries window places, the last folder and two switches between the settings and the main form,
 * and fits a window to its screen. The session listens to the form's events and saves when a close
 * event arrives; the two restore calls read back the same keys, one before the form is shown and
 * one after.
 */
#include "window/desktop_session.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QStatusBar>
#include <algorithm>

#include "display/spacetime_window.h"
#include "window/experiment_controls.h"
#include "window/export_controls.h"
#include "window/form1.h"
#include "window/newcomer_controls.h"
#include "window/spacetime_controls.h"

namespace lattirune {

namespace {

// Shared by the restoring and the saving side: a renamed key makes the value stored so far go
// unread.
const QString kWindowGeometry = QStringLiteral("window/geometry");
const QString kSpaceTimeOpen = QStringLiteral("spacetime/open");
const QString kLastFolder = QStringLiteral("files/lastFolder");
const QString kParametersLine = QStringLiteral("files/csvParametersLine");

}  // namespace

DesktopSession::DesktopSession(TForm1& form, QSettings& settings)
    : QObject(&form), m_form(form), m_settings(settings), m_toolPlaces(settings) {
    m_form.installEventFilter(this);
    m_form.setToolPlaces(&m_toolPlaces);
}

// The form holds a plain pointer to a member of this session. It is withdrawn before that member
// goes, and the form must still be whole here.
DesktopSession::~DesktopSession() { m_form.setToolPlaces(nullptr); }

void DesktopSession::restoreBeforeShow() {
    if (m_settings.contains(kWindowGeometry))
        m_form.restoreGeometry(m_settings.value(kWindowGeometry).toByteArray());
    const QString folder = m_settings.value(kLastFolder).toString();
    if (!folder.isEmpty()) m_form.exports().setLastFolder(folder);
    m_form.newcomer().experiments().setParametersLine(m_settings.value(kParametersLine, false).toBool());
}

void DesktopSession::restoreAfterShow() {
    if (!m_settings.value(kSpaceTimeOpen, false).toBool()) return;
    m_form.spaceTime().SpaceTime1Click();
}

void DesktopSession::save() {
    m_settings.setValue(kWindowGeometry, m_form.saveGeometry());
    SpaceTimeWindow* window = m_form.spaceTime().window();
    // A diagram never opened has no window, and a closed one may only be hidden; both count as not
    // open.
    m_settings.setValue(kSpaceTimeOpen, window && window->isVisible());
    m_toolPlaces.saveAll();
    m_settings.setValue(kLastFolder, m_form.exports().lastFolder());
    m_settings.setValue(kParametersLine, m_form.newcomer().experiments().parametersLine());
    m_settings.sync();
}

bool DesktopSession::eventFilter(QObject* watched, QEvent* event) {
    // Before the close handler runs and the other windows go.
    if (watched == &m_form && event->type() == QEvent::Close) save();
    // The event goes on to the form; even a close the form then refuses has been saved.
    return false;
}

void fitToScreen(QMainWindow& window) {
    if (!qobject_cast<QScrollArea*>(window.centralWidget())) {
        // Taken out first, because setCentralWidget deletes the widget it replaces. On a second
        // call the scroll area is already there and is used again.
        QWidget* client = window.takeCentralWidget();
        auto* scroll = new QScrollArea(&window);
        scroll->setObjectName(QStringLiteral("ClientScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(client);
        window.setCentralWidget(scroll);
    }
    auto* scroll = static_cast<QScrollArea*>(window.centralWidget());
    QWidget* client = scroll->widget();
    // The window's smallest size follows the scroll area now, not the client.
    if (window.layout()) window.layout()->activate();

    // The whole client area when the screen has room for it, else the room
    // there is: the scroll bars reach the rest.
    QSize wanted = client->minimumSize();
    wanted.rheight() += window.menuWidget() ? window.menuWidget()->sizeHint().height() : 0;
    wanted.rheight() += window.statusBar()->sizeHint().height();
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    // The frame the window manager adds, as far as it is known yet.
    const QSize frame = window.frameGeometry().size() - window.geometry().size();
    // A wanted size of 900 x 747 in a free area of 1280 x 720, with no frame known, gives 900 x
    // 720.
    const QSize fitted = wanted.boundedTo(room.size() - frame);
    window.resize(fitted);
    QRect place = window.frameGeometry();
    if (!room.contains(place)) {
        // For a window larger than the room the upper bound would fall below the lower one, which
        // std::clamp does not allow; max() then pins the window to the left or top edge.
        place.moveTopLeft(QPoint(
            std::clamp(place.left(), room.left(), std::max(room.left(), room.right() - place.width())),
            std::clamp(place.top(), room.top(), std::max(room.top(), room.bottom() - place.height()))));
        window.move(place.topLeft());
    }
}

}  // namespace lattirune
