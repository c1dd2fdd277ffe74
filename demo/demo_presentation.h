#pragma once

// The demo presentation a newcomer sees first: a title card, a main menu with two sub-menus,
// long screens that scroll, a framed screen with a scroll bar, an auto-scrolled screen, fades,
// and a goodbye card. Everything is drawn here in code for an 80x25 CP437 colour text screen.

#include "authoring/presentation_builder.h"

namespace demo {

// The name the built file carries; the exports are named after it (DEMO1.bin, DEMO2.txt, ...).
inline constexpr const char* demo_file_name = "DEMO.DAT";

authoring::PresentationBuilder demo_presentation();

}  // namespace demo
