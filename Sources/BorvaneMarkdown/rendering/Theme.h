#pragma once

// The theme layer: the palette every view and renderer colours with, the reader of
// colour texts and theme files, and the theme manager with its palette rules.
#include "rendering/ThemeManager.h"
#include "rendering/ThemePalette.h"
#include "rendering/ThemeParser.h"
