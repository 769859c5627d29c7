// The module of the typesetter: the one part of the game that needs Pango.

#include "desktop/pango_typesetter.h"

extern "C" __attribute__((visibility("default"))) engine::Typesetter* lumo_pip_make_typesetter() {
  return new desktop::PangoTypesetter();
}
