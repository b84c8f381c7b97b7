#pragma once
// The main window's menu bar and toolbar as data: every item with its caption,
// shortcut, rights pair and command. The rights pair is what PassAuthority
// registers in app_menu, so a caption typed wrong here would rewrite the
// stored caption of every workstation; keeping the pairs in one table lets a
// test check all of them at once.
#include <QString>
#include <vector>

namespace shell {

enum class MenuCmd {
    None,          // no command (network settings, data backup): the item is shown disabled
    Child,         // child window of the main window, one shared instance
    LikeChild,     // ordinary top-level window shown the way a child is
    Modal,         // shown modally over the main window
    CloseMain,     // close the main window (the exit question applies)
    CloseAll,      // unload every window but the main window
    Calculator,
    ReInstall,
    PaperOrder,
    TroubleShooting,
    Messenger,
    QandA,
    HelpDesk,
    RemoteSupport,
    ChangeBG,      // background command `arg` (1 to 7)
    EditHeadOffice // toolbar button 1: the base office, no rights check
};

struct MenuItemDef {
    const char* name;          // objectName of the action ("mnuUser")
    const char* menu;          // objectName of the menu holding it; "" for a top-level entry
    const char* caption;       // UTF-8, with its blanks and access-key marker
    const char* shortcut;      // QKeySequence text, "" when none; the menu shows it beside the caption,
                               // so the caption names no key of its own
    const char* rightsWindow;  // "" when the item opens without a rights check (an item without
                               // a command keeps the pair it will check once it has one)
    const char* rightsCaption;
    MenuCmd cmd;
    const char* window;        // the window opened, "" when none
    bool closeOthersFirst;
    int arg;                   // ChangeBG's command number
    bool separatorAfter;
};

struct MenuEntry {
    const char* name;     // objectName of the menu ("mnuBase")
    const char* parent;   // "" for a menu of the menu bar, else the holding menu
    const char* caption;
    const char* after;    // inside a parent menu: the item it follows ("" at the end)
    bool separatorAfter;
};

struct ToolButtonDef {
    int index;            // 1-based; separators carry no command
    const char* caption;
    const char* key;
    int image;
    const char* item;     // the menu item whose command runs; "" for the own commands below
    const char* rightsWindow;
    const char* rightsCaption;
    MenuCmd cmd;
    const char* window;
};

// The menus (with the background sub-menu) in menu-bar order.
const std::vector<MenuEntry>& menuEntries();
// Every menu item, in menu order. Top-level command entries carry menu "".
const std::vector<MenuItemDef>& menuItems();
// The toolbar buttons by index; indexes 4, 8, 10, 13 and 18 are separators.
const std::vector<ToolButtonDef>& toolButtons();
const std::vector<int>& toolSeparators();

// Lookup by name; nullptr when unknown.
const MenuItemDef* findMenuItem(const QString& name);

// The order of top-level entries of the menu bar: menus and command entries.
const std::vector<const char*>& menuBarOrder();

} // namespace shell
