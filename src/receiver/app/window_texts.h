#pragma once

namespace pellwin {

// Captions of the receiver's windows. The project has no web site to name
// after them; its help is the README beside the program (kHelpFile).
// Main window and instructions screen.
inline constexpr const char* kPellwinCaption = "pellwin";
// Config dialog.
inline constexpr const char* kConfigCaption = "tavrix";
// What the help button opens, in the program's folder.
inline constexpr const char* kHelpFile = "README.md";

}  // namespace pellwin
