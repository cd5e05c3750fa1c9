// The globe's world picture, made once at start-up in the share context so
// both windows draw it.
#include <GL/gl.h>

#include <system_error>

#include "display/radar_assembly.h"
#include "gl/shared_context.h"
#include "gl/texture_image.h"
#include "platform/dialogs.h"
#include "radar/frame/globe_texture.h"
#include "traffic/shell/main_window.h"

namespace torvask {

namespace {

// Shows the box above the stay-on-top splash, which is lowered meanwhile.
void ShowAboveSplash(Dialogs& dialogs, TForm1* main, const MessageBoxRequest& request) {
  // The earlier state is remembered so that a splash which was already hidden is not brought up by
  // the box.
  QWidget* splash = main ? main->windows().splash : nullptr;
  const bool splashShown = splash && splash->isVisible();
  if (splashShown) splash->hide();
  dialogs.messageBox(request);
  if (splashShown) splash->show();
}

}  // namespace

// The list stays 0 when the picture is missing, no context can be had or decoding fails, and 0
// greys out the globe in the windows. Only the decoding failure also shows a message. The windows
// must be tagged by now to be found.
void RadarAssembly::initTexture() {
  const std::filesystem::path file = deps_.programFolder / "skarnel-img" / "world.jpg";
  std::error_code ec;
  std::uint32_t list = 0;
  bool undecodable = false;
  // With the error code overload a file system error gives false instead of an exception.
  if (std::filesystem::is_regular_file(file, ec)) {
    // The context is held for this block only, so it is released before the message box opens.
    SharedContextScope scope;
    if (scope.ok()) {
      GLuint texture = 0;
      glGenTextures(1, &texture);
      glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
      if (TextureFromFile(file, texture) == TextureLoad::Loaded) {
        if (deps_.splashStatus) deps_.splashStatus("Loading images... world.jpg");
        // The texture is kept on this path, because the compiled list draws with it.
        list = CompileGlobeList(texture);
      } else {
        glDeleteTextures(1, &texture);
        undecodable = true;
      }
    }
  }
  if (undecodable && deps_.dialogs) {
    MessageBoxRequest request;
    request.caption = "BMP Unit";
    request.text = "Couldn't load JPG - \"" + file.string() + "\"";
    ShowAboveSplash(*deps_.dialogs, deps_.mainWindow ? deps_.mainWindow() : nullptr, request);
  }
  frameGlobals().textureList = list;
  if (list != 0) return;
  for (int tag : {1, 2})
    if (TGLForm* form = window(tag)) form->disableGlobe();
}

}  // namespace torvask
