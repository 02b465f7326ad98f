#pragma once

// The theme layer: the palette every view and renderer colours with, and the
// reader of colour texts and theme files.
#include "rendering/ThemePalette.h"
#include "rendering/ThemeParser.h"
