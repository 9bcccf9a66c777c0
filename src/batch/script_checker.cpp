/*
 * Matches parsed commands against a window described by a ControlCatalog, and rewrites them in
 * place as it goes. checkScript hands the commands in order to checkCommand, which first lets
 * resolveAlias replace a readable name and then tests the control's kind, item index or
 * coordinates. Print commands go through resolvePrintItem, which settles what each label refers
 * to. Helpers return an empty optional for success and a message otherwise; checkScript adds the
 * line number to it.
 */
#include "batch/script_checker.h"

#include "batch/aliases.h"
#include "batch/model_fields.h"

namespace lattirune::batch {

namespace {

// Decides whether a bare NAME in a print command makes sense. Up-downs and plain widgets fall to
// the default, so they can only be printed through a property such as NAME.visible.
bool hasText(ControlKind kind) {
    switch (kind) {
        case ControlKind::Button:
        case ControlKind::MenuItem:
        case ControlKind::Menu:
        case ControlKind::Edit:
        case ControlKind::Label:
        case ControlKind::GroupBox:
        case ControlKind::RadioGroup:
            return true;
        default:
            return false;
    }
}

// Tries the meanings of a label from the most specific to the most general: model field, box-ball
// word, Series7 or a timer, then a control of the window. An earlier match hides a later one, so
// the order decides what an ambiguous label means. The label itself is left as it was, because it
// is what gets printed.
std::optional<std::string> resolvePrintItem(PrintItem& item, const ControlCatalog& catalog) {
    // The assignment is intended: field stays null unless the whole label, dots included, is a
    // model field.
    if ((item.field = findModelField(item.label))) {
        item.what = PrintWhat::Field;
        item.control.clear();
        return std::nullopt;
    }
    if (item.label == "solitons" || item.label == "balls") {
        item.what = item.label == "solitons" ? PrintWhat::Solitons : PrintWhat::Balls;
        item.control.clear();
        return std::nullopt;
    }

    // Splits at the first dot: "Edit1.visible" gives control "Edit1" and property "visible".
    // Without a dot, find returns npos and substr(0, npos) yields the whole label. The bare flag
    // tells "Edit1" from "Edit1.", whose property is empty too.
    const std::size_t dot = item.label.find('.');
    item.control = item.label.substr(0, dot);
    const bool bare = dot == std::string::npos;
    const std::string property = bare ? std::string{} : item.label.substr(dot + 1);

    // Series7 and the two timers are settled here, before the catalog is asked for a kind, so they
    // need no entry in it.
    if (item.control == "Series7") {
        if (bare) {
            item.what = PrintWhat::Series;
        } else if (property == "count") {
            item.what = PrintWhat::SeriesCount;
        } else {
            return "Series7 has no property " + quoted(property) + " (it has count)";
        }
        return std::nullopt;
    }
    if (item.control == "Timer1" || item.control == "Timer2") {
        if (property == "enabled") {
            item.what = PrintWhat::TimerEnabled;
        } else if (property == "interval") {
            item.what = PrintWhat::TimerInterval;
        } else {
            // A bare "Timer1" reads "Timer1 has no text (it has enabled, interval)", while
            // "Timer1.count" names the property that was not found.
            return item.control + " has no " + (bare ? std::string("text") : "property " + quoted(property)) +
                   " (it has enabled, interval)";
        }
        return std::nullopt;
    }

    // The name as written is looked up first, so a real control wins over an alias spelled the
    // same. An alias with an item of 0 or more stands for one entry of a control and has no
    // properties of its own, so it stays unknown here.
    ControlKind kind = catalog.kindOf(item.control);
    if (const Alias* alias = findAlias(item.control);
        kind == ControlKind::Missing && alias && alias->item < 0) {
        item.control = std::string(alias->control);
        kind = catalog.kindOf(item.control);
    }
    if (kind == ControlKind::Missing) {
        return (bare ? "unknown field or control " : "unknown control ") + quoted(item.control);
    }
    if (bare) {
        if (!hasText(kind)) return item.control + " has no text or caption";
        item.what = PrintWhat::Text;
    } else if (property == "visible") {
        item.what = PrintWhat::Visible;
    } else if (property == "enabled") {
        item.what = PrintWhat::Enabled;
    } else if (property == "checked") {
        if (kind != ControlKind::Button && kind != ControlKind::MenuItem) {
            return item.control + " is not a button, check box, radio button or menu item";
        }
        item.what = PrintWhat::Checked;
    } else if (property == "index") {
        if (kind != ControlKind::RadioGroup) return item.control + " is not a radio group";
        item.what = PrintWhat::Index;
    } else if (property == "position") {
        if (kind != ControlKind::UpDown) return item.control + " is not an up-down";
        item.what = PrintWhat::Position;
    } else {
        return "unknown property " + quoted(property) + " (visible, enabled, checked, index, position)";
    }
    return std::nullopt;
}

// A readable name of a control becomes its designer name; an example's name
// makes a click on it the selection of its item.
void resolveAlias(Command& command, const ControlCatalog& catalog) {
    // Only these commands hold a control name in command.name. In others it may be a file or a
    // timer, which must not be rewritten even if it matches an alias.
    switch (command.op) {
        case Op::Click:
        case Op::Type:
        case Op::Keys:
        case Op::Clear:
        case Op::Select:
        case Op::Spin:
            break;
        default:
            return;
    }
    const Alias* alias = findAlias(command.name);
    if (!alias || catalog.kindOf(command.name) != ControlKind::Missing) return;
    // An alias for an item can only be clicked. For another command the name stays as it is, and
    // the kind check then reports it as an unknown control.
    if (alias->item >= 0 && command.op != Op::Click) return;
    command.name = std::string(alias->control);
    if (alias->item >= 0) {
        command.op = Op::Select;
        command.count = alias->item;
    }
}

std::optional<std::string> checkCommand(Command& command, const ControlCatalog& catalog) {
    // Must come before the switch, since it can turn a Click into a Select; the new operation then
    // gets the radio group and item checks.
    resolveAlias(command, catalog);
    // Reports a missing control separately from one of the wrong kind, so a misspelled name is not
    // described as "not an edit".
    auto expect = [&](std::initializer_list<ControlKind> kinds,
                      std::string_view what) -> std::optional<std::string> {
        const ControlKind kind = catalog.kindOf(command.name);
        if (kind == ControlKind::Missing) return "unknown control " + quoted(command.name);
        for (ControlKind allowed : kinds) {
            if (kind == allowed) return std::nullopt;
        }
        return command.name + " is not " + std::string(what);
    };
    // Both limits are exclusive: with a client width of 800, x = 799 passes and x = 800 is
    // refused.
    auto inside = [&]() -> std::optional<std::string> {
        const int width = catalog.clientWidth();
        const int height = catalog.clientHeight();
        if (command.x < width && command.y < height) return std::nullopt;
        return std::string("(") + std::to_string(command.x) + ", " + std::to_string(command.y) +
               ") is outside the client area (" + std::to_string(width) + " x " + std::to_string(height) +
               ")";
    };

    switch (command.op) {
        case Op::Click:
            return expect({ControlKind::Button, ControlKind::MenuItem},
                          "a button, check box, radio button or menu item");
        case Op::Type:
        case Op::Keys:
        case Op::Clear:
            return expect({ControlKind::Edit}, "an edit");
        case Op::Select: {
            // The kind is checked first because itemCount is meant for radio groups. Indices count
            // from 0, so a group of 3 items refuses 3 and accepts 2.
            if (auto problem = expect({ControlKind::RadioGroup}, "a radio group")) return problem;
            const int items = catalog.itemCount(command.name);
            if (command.count >= items) {
                return command.name + " has no item " + std::to_string(command.count) + " (it has " +
                       std::to_string(items) + ")";
            }
            return std::nullopt;
        }
        case Op::Spin:
            return expect({ControlKind::UpDown}, "an up-down");
        case Op::Mouse:
            return inside();
        case Op::Pixel:
            // A picture file is looked at when the command runs.
            return command.name.empty() ? inside() : std::nullopt;
        case Op::Print:
            for (PrintItem& item : command.items) {
                if (auto problem = resolvePrintItem(item, catalog)) return problem;
            }
            return std::nullopt;
        // These need nothing from the catalog. They are listed instead of covered by a default, so
        // a compiler that warns about unhandled enumerators can point at a new Op.
        case Op::Tick:
        case Op::Timer:
        case Op::Screenshot:
        case Op::Close:
        case Op::ExportProfile:
        case Op::ExportSums:
        case Op::SpaceTime:
        case Op::PictureSize:
        case Op::Sweep:
        case Op::ExportTracks:
        case Op::ExportSpaceTime:
        case Op::ExportCollisions:
        case Op::Row:
        case Op::Capacity:
        case Op::Periodic:
        case Op::Content:
        case Op::ContentFile:
        case Op::ExportView:
        case Op::Colormap:
        case Op::ColorRange:
        case Op::LogScale:
        case Op::RecordVideo:
        case Op::StopVideo:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

// Stops at the first problem, by which time the commands before it have already been rewritten.
// The error keeps the default exit status of 1.
std::optional<ScriptError> checkScript(std::vector<Command>& commands, const ControlCatalog& catalog) {
    for (Command& command : commands) {
        if (auto problem = checkCommand(command, catalog)) return ScriptError{command.line, *problem};
    }
    return std::nullopt;
}

}  // namespace lattirune::batch
