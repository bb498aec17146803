# headers.cmake -- the headers a game includes, as <sea-scroll/FOLDER/HEADER.h> (or the one
# <sea-scroll/sea-scroll.h> that includes them all), so that their names cannot collide with a
# game's own app/ or display/. Two folders are made of them at configure time:
#   - SEASCROLL_TREE_INCLUDE (build/include-tree/): inside the tree, each sea-scroll/ header
#     includes the tree's own, so that a file seen by both names is still read once;
#   - SEASCROLL_DEVEL_INCLUDE (build/devel/include/): the installed copies, whose includes of each
#     other name sea-scroll/ too, so that -I PREFIX/include is all a game needs.
# A public header that includes one of the engine's headers outside the list is an error here:
# the installed copy could not be compiled.
set(SEASCROLL_PUBLIC_HEADERS
    platform/platform.h platform/wintypes.h platform/win32.h platform/ddraw.h platform/dsound.h platform/mmio.h platform/files.h platform/imm.h
    common/record.h common/program.h app/keys.h app/timing.h app/run.h common/files.h common/report.h common/saved.h
    display/device.h display/clip.h display/image.h display/bitmap.h display/picture.h
    draw/sprite.h draw/font.h draw/text.h draw/wrap.h draw/shapes.h
    sound/sounds.h sound/soundbank.h)
set(SEASCROLL_TREE_INCLUDE ${CMAKE_BINARY_DIR}/include-tree)
set(SEASCROLL_DEVEL_INCLUDE ${CMAKE_BINARY_DIR}/devel/include)

set(umbrella "// sea-scroll.h -- every header a game on Sea Scroll may include.\n#pragma once\n\n")
foreach(header ${SEASCROLL_PUBLIC_HEADERS})
  # The platform's API is platform.h: on Windows the real one, which the others stand in for.
  if(NOT header MATCHES "^platform/" OR header STREQUAL "platform/platform.h")
    string(APPEND umbrella "#include <sea-scroll/${header}>\n")
  endif()
  file(WRITE ${SEASCROLL_TREE_INCLUDE}/sea-scroll/${header}.new "#pragma once\n#include \"${header}\"\n")
  file(READ ${CMAKE_SOURCE_DIR}/${header} text)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${header})
  string(REGEX MATCHALL "#include \"[^\"]+\"" includes "${text}")
  foreach(line ${includes})
    string(REGEX REPLACE "#include \"([^\"]+)\"" "\\1" included "${line}")
    list(FIND SEASCROLL_PUBLIC_HEADERS ${included} found)
    if(found GREATER -1)
      string(REPLACE "${line}" "#include \"sea-scroll/${included}\"" text "${text}")
    elseif(included MATCHES "^(platform|common|app|display|draw|sound|entry|posix)/")
      message(FATAL_ERROR "${header}, a game's header, includes ${included}, which is not one (cmake/headers.cmake)")
    endif()
  endforeach()
  file(WRITE ${SEASCROLL_DEVEL_INCLUDE}/sea-scroll/${header}.new "${text}")
endforeach()
file(WRITE ${SEASCROLL_TREE_INCLUDE}/sea-scroll/sea-scroll.h.new "${umbrella}")
file(WRITE ${SEASCROLL_DEVEL_INCLUDE}/sea-scroll/sea-scroll.h.new "${umbrella}")
# Written only when changed (configure_file leaves a file of the same bytes alone), so that a
# configure does not rebuild every game.
foreach(header ${SEASCROLL_PUBLIC_HEADERS} sea-scroll.h)
  foreach(folder ${SEASCROLL_TREE_INCLUDE} ${SEASCROLL_DEVEL_INCLUDE})
    configure_file(${folder}/sea-scroll/${header}.new ${folder}/sea-scroll/${header} COPYONLY)
    file(REMOVE ${folder}/sea-scroll/${header}.new)
  endforeach()
endforeach()
