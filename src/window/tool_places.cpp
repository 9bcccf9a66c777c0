#include "window/tool_places.h"

#include <QSettings>

namespace lattirune {

namespace {

QString placeKey(const QWidget& tool) { return QStringLiteral("tools/%1/geometry").arg(tool.objectName()); }

}  // namespace

bool ToolPlaces::restore(QWidget& tool) {
    if (!m_tools.contains(&tool)) m_tools.append(&tool);
    const QByteArray place = m_settings.value(placeKey(tool)).toByteArray();
    // restoreGeometry moves a window whose screen is gone back onto one.
    return !place.isEmpty() && tool.restoreGeometry(place);
}

void ToolPlaces::saveAll() {
    for (const QPointer<QWidget>& tool : m_tools) {
        if (tool) m_settings.setValue(placeKey(*tool), tool->saveGeometry());
    }
}

}  // namespace lattirune
