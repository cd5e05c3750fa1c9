/*
 * Checks the translation of Qt key events into Windows virtual key codes and a three-flag shift
 * state. Two tables cover the key and the modifiers separately, and the last test passes a whole
 * event through both translations.
 */
#include "ui/key_translation.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

// One case: a Qt key with its modifiers and the code expected for it, where 0 means that the key
// has none. The last field only names the row when it fails.
struct Row {
  int qtKey;
  Qt::KeyboardModifiers modifiers;
  std::uint16_t vk;
  const char* what;
};

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
// Tells the key pad from the main keyboard where Qt uses one key value for both: Key_Plus gives
// VK_ADD with it and VK_OEM_PLUS without it.
constexpr Qt::KeyboardModifiers kPad = Qt::KeypadModifier;

}  // namespace

TEST(KeyTranslation, QtKeysBecomeVirtualKeyCodes) {
  // Qt reports the symbol typed, while a virtual key code names the key pressed. Shifted symbols
  // are therefore led back to their key on a US layout: Key_Exclam with Shift gives '1', and
  // Key_Less with Shift gives the comma key. Without Shift no key of that layout types an
  // exclamation mark, so the result is 0. Letters give their capital with or without Shift.
  const Row rows[] = {
      {Qt::Key_A, kNone, 'A', "letter"},
      {Qt::Key_Z, kShift, 'Z', "shifted letter keeps its code"},
      {Qt::Key_J, Qt::ControlModifier | Qt::AltModifier, 'J', "letter with Ctrl+Alt"},
      {Qt::Key_0, kNone, '0', "digit"},
      {Qt::Key_9, kNone, '9', "digit"},
      {Qt::Key_7, kPad, VK_NUMPAD0 + 7, "key-pad digit"},
      {Qt::Key_0, kPad, VK_NUMPAD0, "key-pad zero"},
      {Qt::Key_Plus, kPad, VK_ADD, "key-pad plus"},
      {Qt::Key_Minus, kPad, VK_SUBTRACT, "key-pad minus"},
      {Qt::Key_Asterisk, kPad, VK_MULTIPLY, "key-pad times"},
      {Qt::Key_Slash, kPad, VK_DIVIDE, "key-pad divide"},
      {Qt::Key_Period, kPad, VK_DECIMAL, "key-pad point"},
      {Qt::Key_Enter, kPad, VK_RETURN, "key-pad Enter"},
      {Qt::Key_Home, kPad, VK_HOME, "key-pad 7 without Num Lock"},
      {Qt::Key_Clear, kPad, VK_CLEAR, "key-pad 5 without Num Lock"},
      {Qt::Key_F1, kNone, VK_F1, "F1"},
      {Qt::Key_F4, Qt::AltModifier, VK_F4, "Alt+F4"},
      {Qt::Key_F12, kNone, VK_F12, "F12"},
      {Qt::Key_F24, kNone, 0x87, "F24"},
      {Qt::Key_PageUp, kNone, VK_PRIOR, "Page Up"},
      {Qt::Key_PageDown, kNone, VK_NEXT, "Page Down"},
      {Qt::Key_Left, kNone, VK_LEFT, "left"},
      {Qt::Key_Up, kNone, VK_UP, "up"},
      {Qt::Key_Right, kNone, VK_RIGHT, "right"},
      {Qt::Key_Down, kNone, VK_DOWN, "down"},
      {Qt::Key_Space, kNone, VK_SPACE, "space"},
      {Qt::Key_Escape, kNone, VK_ESCAPE, "escape"},
      {Qt::Key_Return, kNone, VK_RETURN, "return"},
      {Qt::Key_Backtab, kShift, VK_TAB, "Shift+Tab"},
      {Qt::Key_Delete, kNone, VK_DELETE, "delete"},
      {Qt::Key_Comma, Qt::ControlModifier | Qt::AltModifier, VK_OEM_COMMA, "comma"},
      {Qt::Key_Plus, kShift, VK_OEM_PLUS, "main-keyboard plus"},
      {Qt::Key_Minus, kNone, VK_OEM_MINUS, "main-keyboard minus"},
      {Qt::Key_Less, kShift, VK_OEM_COMMA, "Shift+comma"},
      {Qt::Key_Exclam, kShift, '1', "Shift+1"},
      {Qt::Key_AsciiCircum, kShift, '6', "Shift+6"},
      {Qt::Key_ParenRight, kShift, '0', "Shift+0"},
      {Qt::Key_Question, kShift, VK_OEM_2, "Shift+slash"},
      {Qt::Key_Exclam, kNone, 0, "unshifted symbol key of another layout"},
      {Qt::Key_Control, Qt::ControlModifier, VK_CONTROL, "Ctrl itself"},
      {Qt::Key_Shift, kShift, VK_SHIFT, "Shift itself"},
      {Qt::Key_Alt, Qt::AltModifier, VK_MENU, "Alt itself"},
      {Qt::Key_VolumeUp, kNone, 0, "key without a code"},
      {Qt::Key_Adiaeresis, kNone, 0, "national letter"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(VirtualKeyOf(row.qtKey, row.modifiers), row.vk)
        << row.what << " (Qt key 0x" << std::hex << row.qtKey << ")";
}

TEST(KeyTranslation, ModifiersBecomeTheShiftState) {
  // The first flag is Shift, and Ctrl+Alt together set the other two. The key-pad and Meta
  // modifiers leave no trace in the state, so key pad with Shift equals Shift alone.
  const struct {
    Qt::KeyboardModifiers modifiers;
    ShiftState shift;
  } rows[] = {
      {kNone, {}},
      {kShift, {true, false, false}},
      {Qt::ControlModifier | Qt::AltModifier, {false, true, true}},
      {kPad | kShift, {true, false, false}},
      {Qt::MetaModifier, {}},
  };
  for (const auto& row : rows) EXPECT_EQ(ShiftStateOf(row.modifiers), row.shift) << row.modifiers;
}

TEST(KeyTranslation, KeyEvent) {
  // Key_F gives the code 'F', and Ctrl+Alt gives the flags {false, true, true}.
  QKeyEvent event(QEvent::KeyPress, Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(KeyPressOf(event), (KeyPress{'F', {false, true, true}}));
}
