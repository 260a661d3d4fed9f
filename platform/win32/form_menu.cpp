/*
 * Turns the form's main menu into a Win32 menu bar, walking submenus recursively, and gives each
 * leaf item a command id from its index in entries_, so that ItemFor can map a WM_COMMAND back to
 * the item. Leaf items' shortcuts are collected in the same walk and become one accelerator table.
 * After the top-level items comes a disabled, right-justified status item, whose position is kept
 * for ShowStatus and the width queries. FollowCaptions later rewrites an item's text in place,
 * using the parent menu and position recorded when the item was added.
 */
#include "platform/win32/form_menu.h"

#include <string>

#include "forms/window_shell.h"
#include "platform/win32/win32_text.h"

namespace deskdig::win32 {

namespace {

// ItemFor subtracts this base to index entries_, so ids below it name no item.
constexpr WORD kFirstCommand = 100;

int Width(const RECT& rect) { return rect.right - rect.left; }

std::wstring KeyName(WORD virtualKey) {
  // VK_F1 to VK_F24 are consecutive codes: VK_F5 gives "F" + (VK_F5 - VK_F1 + 1), which is "F5".
  if (virtualKey >= VK_F1 && virtualKey <= VK_F24) return L"F" + std::to_wstring(virtualKey - VK_F1 + 1);
  if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z')) {
    return std::wstring(1, static_cast<wchar_t>(virtualKey));
  }
  wchar_t name[64] = {};
  const auto scanCode = static_cast<LONG>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
  // GetKeyNameTextW reads the scan code from bits 16 to 23, where a key message's lParam carries
  // it; hence the shift.
  GetKeyNameTextW(scanCode << 16, name, 64);
  return name;
}

// What the menu shows right of the caption, e.g. "F1" or "Ctrl+F5".
std::wstring ShortCutText(TShortCut shortCut) {
  std::wstring text;
  if (shortCut & scShift) text += L"Shift+";
  if (shortCut & scCtrl) text += L"Ctrl+";
  if (shortCut & scAlt) text += L"Alt+";
  // The low byte is the virtual key; the modifier flags sit above it.
  return text + KeyName(static_cast<WORD>(shortCut & 0xFF));
}

std::wstring MenuText(const TMenuItem& item) {
  std::wstring text = Widen(item.Caption.str());
  if (item.ShortCut != 0) text += L"\t" + ShortCutText(item.ShortCut);
  return text;
}

ACCEL AcceleratorFor(TShortCut shortCut, WORD command) {
  // Modifiers not named must be up: F1 with Shift held matches no plain F1.
  BYTE flags = FVIRTKEY;
  if (shortCut & scShift) flags |= FSHIFT;
  if (shortCut & scCtrl) flags |= FCONTROL;
  if (shortCut & scAlt) flags |= FALT;
  return ACCEL{flags, static_cast<WORD>(shortCut & 0xFF), command};
}

}  // namespace

FormMenu::FormMenu(const std::vector<TMenuItem*>& topLevel) {
  if (topLevel.empty()) return;
  bar_ = CreateMenu();
  std::vector<ACCEL> shortcuts;
  AddItems(bar_, topLevel, shortcuts);
  // Disabled, so picking it does nothing; it holds the longest status line until
  // the window has been sized for it.
  statusPosition_ = static_cast<UINT>(topLevel.size());
  // Added at position topLevel.size(), right after every top-level item, which is where
  // statusPosition_ points.
  AppendMenuW(bar_, MF_STRING | MF_DISABLED | MFT_RIGHTJUSTIFY, 0, Widen(kLongestStatusLine).c_str());
  if (!shortcuts.empty()) {
    accelerators_ = CreateAcceleratorTableW(shortcuts.data(), static_cast<int>(shortcuts.size()));
  }
}

FormMenu::~FormMenu() {
  if (accelerators_ != nullptr) DestroyAcceleratorTable(accelerators_);
}

void FormMenu::AddItems(HMENU parent, const std::vector<TMenuItem*>& items, std::vector<ACCEL>& shortcuts) {
  // Counts separators too, so it matches the by-position index SetMenuItemInfoW is given in
  // FollowCaptions.
  UINT position = 0;
  for (TMenuItem* item : items) {
    if (item->IsLine()) {
      AppendMenuW(parent, MF_SEPARATOR, 0, nullptr);
    } else if (!item->Items.empty()) {
      HMENU popup = CreatePopupMenu();
      AddItems(popup, item->Items, shortcuts);
      AppendMenuW(parent, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(popup), MenuText(*item).c_str());
      // A popup uses up an index as well, so the next leaf's id skips one; ItemFor answers nullptr
      // for that skipped id.
      entries_.push_back({item, parent, position});
    } else {
      // With three entries already stored the id is 103, and entries_[3] becomes this item.
      const auto command = static_cast<WORD>(kFirstCommand + entries_.size());
      AppendMenuW(parent, MF_STRING, command, MenuText(*item).c_str());
      if (item->ShortCut != 0) shortcuts.push_back(AcceleratorFor(item->ShortCut, command));
      entries_.push_back({item, parent, position});
    }
    ++position;
  }
}

TMenuItem* FormMenu::ItemFor(WORD commandId) const {
  // Ids below the base or past the last entry give nullptr.
  if (commandId < kFirstCommand || commandId - kFirstCommand >= static_cast<int>(entries_.size())) return nullptr;
  const Entry& entry = entries_[commandId - kFirstCommand];
  // A popup's handle is no command: only leaf items answer WM_COMMAND.
  return entry.item->Items.empty() ? entry.item : nullptr;
}

void FormMenu::ShowStatus(HWND window, const std::string& text) {
  if (bar_ == nullptr) return;
  std::wstring wide = Widen(text);
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STRING | MIIM_FTYPE;
  info.fType = MFT_STRING | MFT_RIGHTJUSTIFY;
  info.dwTypeData = wide.data();
  // By position, because the status item was appended with command id 0.
  SetMenuItemInfoW(bar_, statusPosition_, TRUE, &info);
  DrawMenuBar(window);
}

int FormMenu::StatusWidth(HWND window) const {
  RECT rect{};
  if (bar_ == nullptr || !GetMenuItemRect(window, bar_, statusPosition_, &rect)) return 0;
  return Width(rect);
}

int FormMenu::NeededWidth(HWND window, int statusWidth) const {
  if (bar_ == nullptr) return 0;
  int width = statusWidth;
  // Adds the item widths before the status item: items 40 and 50 wide with a status width of 200
  // need 290.
  for (UINT position = 0; position < statusPosition_; ++position) {
    RECT rect{};
    if (GetMenuItemRect(window, bar_, position, &rect)) width += Width(rect);
  }
  return width;
}

void FormMenu::FollowCaptions(HWND window, FormWindowBinding& binding, std::function<void()> changed) {
  for (const Entry& entry : entries_) {
    // The entry is copied into the callback, which keeps its item, parent menu and position
    // without reading entries_ again.
    binding.FollowItemCaption(*entry.item, [entry, window, changed](const std::string&) {
      std::wstring text = MenuText(*entry.item);
      MENUITEMINFOW info{};
      info.cbSize = sizeof info;
      // The type goes with the text: an item whose text was empty must stay a
      // string item, not turn into something else.
      info.fMask = MIIM_STRING | MIIM_FTYPE;
      info.fType = MFT_STRING;
      info.dwTypeData = text.data();
      SetMenuItemInfoW(entry.parent, entry.position, TRUE, &info);
      DrawMenuBar(window);
      if (changed) changed();
    });
  }
}

}  // namespace deskdig::win32
