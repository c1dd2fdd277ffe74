# cmake -DPAGE=web/page.html -DPLAYER_JS=web/player.js -DPROGRAM_JS=textdeck_web.js -DVERSION=V
#       -DPLAYER_OUTPUT=textdeck-player.js -DPAGE_OUTPUT=textdeck-page.html -P web/page_template.cmake
# The player's script, textdeck.js but for its font: the program's factory and the player in one
# scope of their own, so that the page gains no name but `textdeck`. And the page template: the
# page with that script inlined, where textdeck-make web fills in the title, the font, the
# program, the name and the presentation (the @@TEXTDECK_...@@ marks).
file(READ ${PAGE} page)
file(READ ${PLAYER_JS} player_js)
file(READ ${PROGRAM_JS} program_js)
string(FIND "${program_js}" "@@TEXTDECK_" mark)
if(NOT mark EQUAL -1)
  message(FATAL_ERROR "${PROGRAM_JS} holds a mark of the page template")
endif()
set(script "(function () {\n${program_js}\n(function () {\n${player_js}\n})();\n})();\n")
# A script's text ends at the first "</script" in it.
string(REPLACE "</script" "<\\/script" script "${script}")
string(REPLACE "@TEXTDECK_VERSION@" "${VERSION}" page "${page}")
string(REPLACE "@TEXTDECK_PLAYER_JS@" "${script}" page "${page}")
foreach(output PLAYER PAGE)
  if(output STREQUAL "PLAYER")
    set(text "${script}")
  else()
    set(text "${page}")
  endif()
  file(WRITE ${${output}_OUTPUT}.new "${text}")
  file(RENAME ${${output}_OUTPUT}.new ${${output}_OUTPUT})
endforeach()
