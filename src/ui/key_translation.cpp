/*
 * Turns a Qt key and its modifiers into a KeyPress, first by arithmetic on key ranges and then by
 * table lookup. KeyPressOf pairs the code from VirtualKeyOf with the flags from ShiftStateOf, and
 * its event overload only unpacks the event. The key-pad flag chooses between the key-pad and
 * main-keyboard tables, and Shift opens the last one. The tables are constant, so no state is kept
 * between calls.
 */
#include "ui/key_translation.h"

#include <QKeyEvent>
#include <array>

namespace {

// Several qt values may share a vk, as Key_Return and Key_Enter do, but a qt value has one row per
// table, since Find stops at the first match.
struct KeyRow {
  int qt;
  std::uint16_t vk;
};

// Keys with the same code wherever they lie.
constexpr std::array<KeyRow, 31> kFixedKeys{{
    {Qt::Key_Backspace, VK_BACK},   {Qt::Key_Tab, VK_TAB},         {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, VK_CLEAR},      {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},      {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
    {Qt::Key_AltGr, VK_MENU},       {Qt::Key_Pause, VK_PAUSE},     {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE},    {Qt::Key_Space, VK_SPACE},     {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},    {Qt::Key_End, VK_END},         {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},        {Qt::Key_Up, VK_UP},           {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},        {Qt::Key_Print, VK_SNAPSHOT},  {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},    {Qt::Key_Help, VK_HELP},       {Qt::Key_Meta, VK_LWIN},
    {Qt::Key_Super_L, VK_LWIN},     {Qt::Key_Menu, VK_APPS},       {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
}};

// Operator keys of the numeric key-pad.
constexpr std::array<KeyRow, 6> kKeypadKeys{{
    {Qt::Key_Asterisk, VK_MULTIPLY},
    {Qt::Key_Plus, VK_ADD},
    {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL},
    {Qt::Key_Comma, VK_DECIMAL},
    {Qt::Key_Slash, VK_DIVIDE},
}};

// Punctuation keys of the main keyboard, by their unshifted character.
constexpr std::array<KeyRow, 11> kPunctuationKeys{{
    {Qt::Key_Semicolon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},
}};

// Shifted characters of a US keyboard and the key that gives them.
constexpr std::array<KeyRow, 21> kShiftedKeys{{
    {Qt::Key_Exclam, '1'},          {Qt::Key_At, '2'},           {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},          {Qt::Key_Percent, '5'},      {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},       {Qt::Key_Asterisk, '8'},     {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},      {Qt::Key_Colon, VK_OEM_1},   {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Less, VK_OEM_COMMA},   {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Greater, VK_OEM_PERIOD}, {Qt::Key_Question, VK_OEM_2}, {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BraceLeft, VK_OEM_4},  {Qt::Key_Bar, VK_OEM_5},     {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_QuoteDbl, VK_OEM_7},
}};

// Linear search. No row holds the code 0, so callers can read 0 as "not in this table" and try the
// next one.
template <std::size_t N>
std::uint16_t Find(const std::array<KeyRow, N>& table, int qtKey) {
  for (const KeyRow& row : table)
    if (row.qt == qtKey) return row.vk;
  return 0;
}

}  // namespace

ShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers) {
  return {modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier),
          modifiers.testFlag(Qt::AltModifier)};
}

// The order of the steps matters because some Qt keys stand in several tables: Key_Asterisk is
// VK_MULTIPLY on the key-pad but '8' with Shift on the main keyboard.
std::uint16_t VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers) {
  const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
    const int digit = qtKey - Qt::Key_0;
    // Key_7 gives digit 7, which becomes VK_NUMPAD0 + 7 with the key-pad flag and '7' without it.
    return static_cast<std::uint16_t>(keypad ? VK_NUMPAD0 + digit : '0' + digit);
  }
  // Letter codes are the capital ASCII letters, so Key_C gives 'A' + 2 = 'C' with or without
  // Shift.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<std::uint16_t>('A' + (qtKey - Qt::Key_A));
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return static_cast<std::uint16_t>(VK_F1 + (qtKey - Qt::Key_F1));
  // Looked up before the key-pad test, so that Enter and the arrows keep their codes when they
  // carry the key-pad flag.
  if (std::uint16_t vk = Find(kFixedKeys, qtKey)) return vk;
  // Returns even when nothing is found, so a key-pad key does not fall through to a main-keyboard
  // code.
  if (keypad) return Find(kKeypadKeys, qtKey);
  if (std::uint16_t vk = Find(kPunctuationKeys, qtKey)) return vk;
  if (modifiers.testFlag(Qt::ShiftModifier)) return Find(kShiftedKeys, qtKey);
  return 0;
}

KeyPress KeyPressOf(int qtKey, Qt::KeyboardModifiers modifiers) {
  return {VirtualKeyOf(qtKey, modifiers), ShiftStateOf(modifiers)};
}

KeyPress KeyPressOf(const QKeyEvent& event) { return KeyPressOf(event.key(), event.modifiers()); }
