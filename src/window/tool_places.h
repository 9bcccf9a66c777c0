#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QSettings;

namespace lattirune {

// Where the user left each tool window of the laboratory, kept in settings
// from one session to the next under "tools/OBJECTNAME/geometry".
class ToolPlaces {
public:
    explicit ToolPlaces(QSettings& settings) : m_settings(settings) {}

    // Puts tool where it was last left; false when the settings hold no
    // place for it (it is then placed as a new window is). Either way the
    // window's place is saved by saveAll().
    bool restore(QWidget& tool);
    // Saves the place of every tool window seen by restore().
    void saveAll();

private:
    QSettings& m_settings;
    QList<QPointer<QWidget>> m_tools;
};

}  // namespace lattirune
