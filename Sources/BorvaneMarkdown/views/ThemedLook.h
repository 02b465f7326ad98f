#pragma once

#include "rendering/ThemePalette.h"

#include <QPalette>

namespace BorvaneMarkdown::ThemedLook {

// The widget palette of controls placed on a themed surface: the light or dark look
// of the theme (Appearance::lookPalette), with the surface as the window, button and
// field background, the theme's text for every text role, its selection for the
// highlight and a readable placeholder. Such controls never take the colours of the
// view beneath them or of the desktop, which need not suit the theme.
QPalette palette(const ThemePalette& theme, const Color& surface);

} // namespace BorvaneMarkdown::ThemedLook
