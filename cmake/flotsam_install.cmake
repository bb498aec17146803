# Flotsam installed as the demo is: the program as bin/flotsam, its files in share/flotsam/, its
# desktop entry, icons, AppStream metadata and man page, all named after it. Included by
# examples/flotsam/CMakeLists.txt for the SDL build, where FLOTSAM_DATA holds the program and its
# generated files and FLOTSAM_FILE_NAMES names them.
# Its desktop id, which its record (examples/flotsam/winmain.cpp) gives its window too.
set(FLOTSAM_APP_ID org.seascroll.flotsam)
set(FLOTSAM_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/flotsam)
set(FLOTSAM_DATA_FROM_PROGRAM ${SEAGAME_SHARE_FROM_PROGRAM}/flotsam)

# The same program finds its files beside it in the build tree and in share/flotsam installed,
# from its own place (bin or games). Its record's desktop id names its desktop entry and metadata.
target_compile_definitions(flotsam PRIVATE SEAGAME_SHARE_FROM_PROGRAM="${SEAGAME_SHARE_FROM_PROGRAM}")

# Its icon at every size of the theme, drawn from its boat.
set(FLOTSAM_ICONS_DIR ${CMAKE_BINARY_DIR}/flotsam-icons)
set(flotsam_icons)
foreach(size 16 24 32 48 64 128 256)
  list(APPEND flotsam_icons ${FLOTSAM_ICONS_DIR}/hicolor/${size}x${size}/apps/flotsam.png)
endforeach()
add_custom_command(OUTPUT ${flotsam_icons}
  COMMAND makeassets --flotsam-icons ${FLOTSAM_ICONS_DIR}
  DEPENDS makeassets
  COMMENT "Drawing Flotsam's icons")

# The metadata and the man page, with the version and the folders filled in (the demo's release
# date is the project's, cmake/install.cmake).
set(flotsam_out ${CMAKE_BINARY_DIR}/dist)
set(RELEASE_DATE ${SEAGAME_RELEASE_DATE})
configure_file(${DIST}/${FLOTSAM_APP_ID}.metainfo.xml.in ${flotsam_out}/${FLOTSAM_APP_ID}.metainfo.xml @ONLY)
set(VERSION ${PROJECT_VERSION})
set(DATADIR ${CMAKE_INSTALL_FULL_DATADIR}/flotsam)
set(BINDIR ${CMAKE_INSTALL_FULL_BINDIR})
set(APPID ${FLOTSAM_APP_ID})
set(DATA_FROM_PROGRAM ${FLOTSAM_DATA_FROM_PROGRAM})
configure_file(${DIST}/flotsam.6 ${flotsam_out}/flotsam.6 @ONLY)
add_custom_command(OUTPUT ${flotsam_out}/flotsam.6.gz
  COMMAND gzip -9nf -k ${flotsam_out}/flotsam.6
  DEPENDS ${flotsam_out}/flotsam.6)
add_custom_target(flotsam_packaged ALL DEPENDS flotsam flotsam_assets ${flotsam_icons} ${flotsam_out}/flotsam.6.gz)
if(TARGET packaged)
  add_dependencies(packaged flotsam_packaged)
endif()

install(PROGRAMS $<TARGET_FILE:flotsam> DESTINATION ${CMAKE_INSTALL_BINDIR})
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/flotsam\")
  endif()
")
list(TRANSFORM FLOTSAM_FILE_NAMES PREPEND ${FLOTSAM_DATA}/ OUTPUT_VARIABLE flotsam_files)
install(FILES ${flotsam_files} DESTINATION ${FLOTSAM_DATA_INSTALL_DIR})
install(FILES ${DIST}/${FLOTSAM_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${FLOTSAM_ICONS_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${flotsam_out}/${FLOTSAM_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${flotsam_out}/flotsam.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
