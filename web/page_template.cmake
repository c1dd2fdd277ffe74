# cmake -DPAGE=web/page.html -DPAGE_JS=web/page.js -DPROGRAM_JS=textdeck_web.js -DVERSION=V
#       -DOUTPUT=textdeck-page.html -P web/page_template.cmake
# The page template: the page with its script and the program inlined, where textdeck-make web
# fills in the title, the font and the presentation (the @@TEXTDECK_...@@ marks).
file(READ ${PAGE} page)
file(READ ${PAGE_JS} page_js)
file(READ ${PROGRAM_JS} program_js)
foreach(script page_js program_js)
  # A script's text ends at the first "</script" in it.
  string(REPLACE "</script" "<\\/script" ${script} "${${script}}")
  string(FIND "${${script}}" "@@TEXTDECK_" mark)
  if(NOT mark EQUAL -1)
    message(FATAL_ERROR "${script} holds a mark of the page template")
  endif()
endforeach()
string(REPLACE "@TEXTDECK_VERSION@" "${VERSION}" page "${page}")
string(REPLACE "@TEXTDECK_PAGE_JS@" "${page_js}" page "${page}")
string(REPLACE "@TEXTDECK_PROGRAM_JS@" "${program_js}" page "${page}")
file(WRITE ${OUTPUT}.new "${page}")
file(RENAME ${OUTPUT}.new ${OUTPUT})
