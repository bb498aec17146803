# What `make install` puts where, under CMAKE_INSTALL_PREFIX (and DESTDIR): the program as
# bin/sea-scroll, the game's files in share/sea-scroll/, the desktop entry, the icons, the
# AppStream metadata, the man page and the licence. `make uninstall` removes exactly that, with
# the folders the install made. Included by CMakeLists.txt for the native build. Flotsam's part is
# cmake/flotsam_install.cmake, the development package's cmake/devel.cmake.
set(CMAKE_INSTALL_DOCDIR share/doc/sea-scroll)
include(GNUInstallDirs)

set(SEAGAME_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/sea-scroll)
# A program finds its installed files from its own place, so that a moved install still works:
# PREFIX/share from PREFIX/bin, where the SDL start looks for the folder of the program's name.
file(RELATIVE_PATH SEAGAME_SHARE_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR})
set(SEAGAME_DATA_FROM_PROGRAM ${SEAGAME_SHARE_FROM_PROGRAM}/sea-scroll)
target_compile_definitions(demo PRIVATE SEAGAME_SHARE_FROM_PROGRAM="${SEAGAME_SHARE_FROM_PROGRAM}")

# The release date of this version, from its heading in CHANGELOG.md: "## [1.0] - 2026-12-25".
string(REPLACE "." "\\." version_pattern ${PROJECT_VERSION})
file(STRINGS ${CMAKE_SOURCE_DIR}/CHANGELOG.md release_line REGEX "^## \\[${version_pattern}\\] - ")
string(REGEX MATCH "[0-9]+-[0-9]+-[0-9]+" SEAGAME_RELEASE_DATE "${release_line}")
if(NOT SEAGAME_RELEASE_DATE)
  message(WARNING "CHANGELOG.md has no \"## [${PROJECT_VERSION}] - YYYY-MM-DD\" heading for this version")
  set(SEAGAME_RELEASE_DATE 1970-01-01)
endif()

# The desktop's id of the program: its AppStream id, and the name of its desktop entry and of its
# Wayland window class. The project has no domain of its own, so no reverse-DNS name can be its
# address; this one is only a name, lowercase as the desktop's rules ask, from the project's own
# name. dist/ holds the files so named.
# The demo's record (app/record.cpp) gives the same id to its window.
set(SEAGAME_APP_ID org.seascroll.sea_scroll)

# The metadata, the man page and the licence with the version and the folders filled in.
set(DIST ${CMAKE_SOURCE_DIR}/dist)
set(DIST_OUT ${CMAKE_BINARY_DIR}/dist)
set(RELEASE_DATE ${SEAGAME_RELEASE_DATE})
configure_file(${DIST}/${SEAGAME_APP_ID}.metainfo.xml.in ${DIST_OUT}/${SEAGAME_APP_ID}.metainfo.xml @ONLY)
set(VERSION ${PROJECT_VERSION})
set(DATADIR ${CMAKE_INSTALL_FULL_DATADIR}/sea-scroll)
set(BINDIR ${CMAKE_INSTALL_FULL_BINDIR})
set(APPID ${SEAGAME_APP_ID})
set(DATA_FROM_PROGRAM ${SEAGAME_DATA_FROM_PROGRAM})
configure_file(${DIST}/sea-scroll.6 ${DIST_OUT}/sea-scroll.6 @ONLY)
# Man pages are installed compressed, without a time stamp, so that every build makes the same bytes.
add_custom_command(
  OUTPUT ${DIST_OUT}/sea-scroll.6.gz
  COMMAND gzip -9nf -k ${DIST_OUT}/sea-scroll.6
  DEPENDS ${DIST_OUT}/sea-scroll.6)
add_custom_target(manpage ALL DEPENDS ${DIST_OUT}/sea-scroll.6.gz)

# The folders the install writes into, and their parents: the ones that do not exist yet are
# noted beside install_manifest.txt, so that `make uninstall` takes them too. Both lists hold the
# paths without DESTDIR, which the uninstall is given again. The record is one install's: its first
# two lines name the DESTDIR and the prefix, so that an uninstall never takes a folder that its own
# install found in place. The walk up from a folder stops at DESTDIR itself, which is the
# packager's and is never recorded, made or not.
# An install to another DESTDIR or prefix than the last one keeps the last one's records in
# install-records/ (a folder for each place), so that each install can still be uninstalled; an
# install to a place kept there takes its records back, with the folders its first install made.
set(INSTALL_FOLDERS ${CMAKE_INSTALL_BINDIR} ${SEAGAME_DATA_INSTALL_DIR} ${CMAKE_INSTALL_DATADIR}/flotsam
    ${CMAKE_INSTALL_DATADIR}/applications ${CMAKE_INSTALL_DATADIR}/metainfo ${CMAKE_INSTALL_MANDIR}/man6
    ${CMAKE_INSTALL_DOCDIR})
foreach(size 16 24 32 48 64 128 256)
  list(APPEND INSTALL_FOLDERS ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
# The development package's (cmake/devel.cmake).
foreach(folder platform common app display draw sound)
  list(APPEND INSTALL_FOLDERS ${CMAKE_INSTALL_INCLUDEDIR}/sea-scroll/${folder})
endforeach()
list(APPEND INSTALL_FOLDERS ${CMAKE_INSTALL_LIBDIR}/cmake/SeaScroll ${CMAKE_INSTALL_LIBDIR}/pkgconfig
     ${CMAKE_INSTALL_DATAROOTDIR}/doc/libsea-scroll-dev/examples/template/tests)
set(INSTALL_RECORDS ${CMAKE_BINARY_DIR})
install(CODE "
  set(destdir \"\$ENV{DESTDIR}\")
  set(heading \"DESTDIR=\${destdir}\" \"PREFIX=\${CMAKE_INSTALL_PREFIX}\")
  set(records \"${INSTALL_RECORDS}\")
  set(names install_manifest.txt install_folders.txt)
  set(recorded_heading)
  if(EXISTS \"\${records}/install_folders.txt\")
    file(STRINGS \"\${records}/install_folders.txt\" recorded_heading LIMIT_COUNT 2)
  endif()
  if(NOT recorded_heading STREQUAL heading)
    # The last install's records go aside, under a name of their place.
    if(recorded_heading)
      string(SHA1 key \"\${recorded_heading}\")
      file(REMOVE_RECURSE \"\${records}/install-records/\${key}\")
      file(MAKE_DIRECTORY \"\${records}/install-records/\${key}\")
      foreach(name \${names})
        if(EXISTS \"\${records}/\${name}\")
          file(RENAME \"\${records}/\${name}\" \"\${records}/install-records/\${key}/\${name}\")
        endif()
      endforeach()
    endif()
    file(REMOVE \"\${records}/install_manifest.txt\" \"\${records}/install_folders.txt\")
    # This place's, if kept, come back.
    string(SHA1 key \"\${heading}\")
    if(IS_DIRECTORY \"\${records}/install-records/\${key}\")
      foreach(name \${names})
        if(EXISTS \"\${records}/install-records/\${key}/\${name}\")
          file(RENAME \"\${records}/install-records/\${key}/\${name}\" \"\${records}/\${name}\")
        endif()
      endforeach()
      file(REMOVE_RECURSE \"\${records}/install-records/\${key}\")
    endif()
  endif()
  set(made)
  if(EXISTS \"\${records}/install_folders.txt\")
    file(STRINGS \"\${records}/install_folders.txt\" recorded)
    list(LENGTH recorded count)
    if(count GREATER 2)
      list(SUBLIST recorded 2 -1 made)
    endif()
  endif()
  foreach(folder ${INSTALL_FOLDERS})
    set(path \"\${CMAKE_INSTALL_PREFIX}/\${folder}\")
    while(NOT path STREQUAL \"/\" AND NOT path STREQUAL \"\" AND NOT EXISTS \"\${destdir}\${path}\")
      list(APPEND made \"\${path}\")
      get_filename_component(path \"\${path}\" DIRECTORY)
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES made)
  list(PREPEND made \${heading})
  string(REPLACE \";\" \"\\n\" lines \"\${made}\")
  file(WRITE \"\${records}/install_folders.txt\" \"\${lines}\\n\")
")

install(PROGRAMS $<TARGET_FILE:demo> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME sea-scroll)
# A renamed program is not a target's install, which `--strip` would strip by itself.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/sea-scroll\")
  endif()
")
list(TRANSFORM GAME_FILE_NAMES PREPEND ${GAME_DIR}/ OUTPUT_VARIABLE installed_game_files)
install(FILES ${installed_game_files} ${GAME_DIR}/icon.bmp DESTINATION ${SEAGAME_DATA_INSTALL_DIR})
install(FILES ${DIST}/${SEAGAME_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${DIST_OUT}/${SEAGAME_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${DIST_OUT}/sea-scroll.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DRECORDS=${INSTALL_RECORDS} -P ${CMAKE_SOURCE_DIR}/cmake/uninstall.cmake
  COMMENT "Removing what an install put in place")
