#pragma once
// Qt key events as Windows virtual-key codes with the held Shift, Ctrl and
// Alt. Keys of the numeric key-pad get the key-pad codes (VK_NUMPAD0..9,
// VK_ADD, VK_SUBTRACT, ...), not those of the main keyboard. Qt reports the
// character a shifted key gives; with Shift held, the characters of the
// shifted main-keyboard keys ("!" .. ")", "<", ">", "?", ...) go back to the
// code of their key on a US keyboard, as Windows reports them.
#include <Qt>
#include <cstdint>

#include "platform/virtual_keys.h"

class QKeyEvent;

ShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers);
// 0 for a key without a virtual-key code.
std::uint16_t VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);
KeyPress KeyPressOf(int qtKey, Qt::KeyboardModifiers modifiers);
KeyPress KeyPressOf(const QKeyEvent& event);
