#pragma once

#include <optional>
#include <string>
#include <vector>

#include "batch/script_command.h"

namespace lattirune::batch {

enum class ControlKind {
    Missing,   // no control of that name
    Button,    // push button, check box, radio button
    MenuItem,  // a menu's item (an action)
    Menu,      // a menu or submenu of the menu bar
    Edit,
    Label,
    GroupBox,
    RadioGroup,
    UpDown,
    Widget,  // any other named widget (panels, images, charts)
};

// What the checker needs to know about the window.
class ControlCatalog {
public:
    virtual ~ControlCatalog() = default;
    virtual ControlKind kindOf(const std::string& name) const = 0;
    // Items of the radio group name.
    virtual int itemCount(const std::string& name) const = 0;
    virtual int clientWidth() const = 0;
    virtual int clientHeight() const = 0;
};

// Checks every name the script uses against the window and the model's
// fields, and fills in the print items. Returns the first problem.
std::optional<ScriptError> checkScript(std::vector<Command>& commands, const ControlCatalog& catalog);

}  // namespace lattirune::batch
