#include "editor/canvas/CanvasController.h"
