/*
 * Defines a key press as a plain value, a key code with its held modifiers, along with the named
 * codes to compare it with. Both structs compare member by member, so a stored key combination can
 * be tested against an incoming press with a single ==.
 */
#pragma once
// Windows virtual-key codes and the held modifiers, the form in which the
// windows' key handlers take a key press. Plain values: the keyboard maps
// include this without Qt.
#include <cstdint>

// Equality covers the three flags, so a key with Ctrl held does not equal the same key without it.
struct ShiftState {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  friend bool operator==(const ShiftState&, const ShiftState&) = default;
};

// KeyPress{VK_F1, {true}} stands for Shift+F1, as the flags are filled in declaration order.
// Reordering them would change the meaning of such initialisers without a compile error.
struct KeyPress {
  std::uint16_t key = 0;  // virtual-key code; 0 for a key without one
  ShiftState shift;
  friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

// Letters are their upper-case ASCII codes ('A'..'Z'), main-keyboard digits
// their ASCII codes ('0'..'9').
inline constexpr std::uint16_t VK_BACK = 0x08;
// These names are macros in the Windows headers. Including those before this file would replace
// the names by numbers and break the declarations.
inline constexpr std::uint16_t VK_TAB = 0x09;
inline constexpr std::uint16_t VK_CLEAR = 0x0C;
inline constexpr std::uint16_t VK_RETURN = 0x0D;
// The modifier keys have codes of their own as keys; whether one is held during another press is
// told by ShiftState.
inline constexpr std::uint16_t VK_SHIFT = 0x10;
inline constexpr std::uint16_t VK_CONTROL = 0x11;
inline constexpr std::uint16_t VK_MENU = 0x12;  // Alt
inline constexpr std::uint16_t VK_PAUSE = 0x13;
inline constexpr std::uint16_t VK_CAPITAL = 0x14;
inline constexpr std::uint16_t VK_ESCAPE = 0x1B;
inline constexpr std::uint16_t VK_SPACE = 0x20;
inline constexpr std::uint16_t VK_PRIOR = 0x21;  // Page Up
inline constexpr std::uint16_t VK_NEXT = 0x22;   // Page Down
inline constexpr std::uint16_t VK_END = 0x23;
inline constexpr std::uint16_t VK_HOME = 0x24;
inline constexpr std::uint16_t VK_LEFT = 0x25;
inline constexpr std::uint16_t VK_UP = 0x26;
inline constexpr std::uint16_t VK_RIGHT = 0x27;
inline constexpr std::uint16_t VK_DOWN = 0x28;
inline constexpr std::uint16_t VK_SNAPSHOT = 0x2C;
inline constexpr std::uint16_t VK_INSERT = 0x2D;
inline constexpr std::uint16_t VK_DELETE = 0x2E;
inline constexpr std::uint16_t VK_HELP = 0x2F;
inline constexpr std::uint16_t VK_LWIN = 0x5B;
inline constexpr std::uint16_t VK_APPS = 0x5D;
// The keypad digits follow one another, so digit n is VK_NUMPAD0 + n: 7 is 0x67. They differ from
// the main-keyboard digits, which use ASCII codes.
inline constexpr std::uint16_t VK_NUMPAD0 = 0x60;  // ..VK_NUMPAD9 = 0x69
inline constexpr std::uint16_t VK_MULTIPLY = 0x6A;
inline constexpr std::uint16_t VK_ADD = 0x6B;
inline constexpr std::uint16_t VK_SUBTRACT = 0x6D;
inline constexpr std::uint16_t VK_DECIMAL = 0x6E;
inline constexpr std::uint16_t VK_DIVIDE = 0x6F;
// The function keys are consecutive too: VK_F1 + 11 is 0x7B, the code of VK_F12.
inline constexpr std::uint16_t VK_F1 = 0x70;  // ..VK_F24 = 0x87
inline constexpr std::uint16_t VK_F2 = 0x71;
inline constexpr std::uint16_t VK_F3 = 0x72;
inline constexpr std::uint16_t VK_F4 = 0x73;
inline constexpr std::uint16_t VK_F5 = 0x74;
inline constexpr std::uint16_t VK_F6 = 0x75;
inline constexpr std::uint16_t VK_F7 = 0x76;
inline constexpr std::uint16_t VK_F8 = 0x77;
inline constexpr std::uint16_t VK_F9 = 0x78;
inline constexpr std::uint16_t VK_F10 = 0x79;
inline constexpr std::uint16_t VK_F11 = 0x7A;
inline constexpr std::uint16_t VK_F12 = 0x7B;
inline constexpr std::uint16_t VK_NUMLOCK = 0x90;
inline constexpr std::uint16_t VK_SCROLL = 0x91;
// The characters noted here are those of a US keyboard; on other layouts several of these codes
// belong to keys with other characters.
inline constexpr std::uint16_t VK_OEM_1 = 0xBA;       // ";:"
inline constexpr std::uint16_t VK_OEM_PLUS = 0xBB;    // "=+"
inline constexpr std::uint16_t VK_OEM_COMMA = 0xBC;   // ",<"
inline constexpr std::uint16_t VK_OEM_MINUS = 0xBD;   // "-_"
inline constexpr std::uint16_t VK_OEM_PERIOD = 0xBE;  // ".>"
inline constexpr std::uint16_t VK_OEM_2 = 0xBF;       // "/?"
inline constexpr std::uint16_t VK_OEM_3 = 0xC0;       // "`~"
inline constexpr std::uint16_t VK_OEM_4 = 0xDB;       // "[{"
inline constexpr std::uint16_t VK_OEM_5 = 0xDC;       // "\|"
inline constexpr std::uint16_t VK_OEM_6 = 0xDD;       // "]}"
inline constexpr std::uint16_t VK_OEM_7 = 0xDE;       // "'\""
