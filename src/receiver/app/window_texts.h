#pragma once

namespace pellwin {

// Captions and addresses of the receiver's windows.
inline constexpr const char* kWebAddress = "http://pellwin.example.org";
inline constexpr const char* kHelpAddress = "http://pellwin.example.org/help.html";
// Main window and instructions screen.
inline constexpr const char* kPellwinCaption = "pellwin - http://pellwin.example.org";
// Config dialog.
inline constexpr const char* kConfigCaption = "tavrix - http://pellwin.example.org";

}  // namespace pellwin
