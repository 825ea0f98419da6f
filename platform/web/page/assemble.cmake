# Puts the module (its wasm inside) and the page's script into the page: one file, nothing to load.
#   cmake -DPAGE=page.html -DPAGE_SCRIPT=page.js -DMODULE=mirvane.js -DOUTPUT=mirvane.html -P assemble.cmake
file(READ ${PAGE} page)
file(READ ${PAGE_SCRIPT} script)
file(READ ${MODULE} module)
# A script element ends at the first "</script": none may stand in what is put inside one.
foreach(part script module)
  string(FIND "${${part}}" "</script" closing)
  if(NOT closing EQUAL -1)
    message(FATAL_ERROR "${part} holds </script and cannot go inside the page")
  endif()
endforeach()
string(REPLACE "/*MODULE*/" "${module}" page "${page}")
string(REPLACE "/*PAGE*/" "${script}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
