# `make deb`: the installed files as a Debian package, sea-scroll_VERSION_ARCH.deb, with its
# library dependencies found by dpkg-shlibdeps. A Debian package also carries its changelog in
# Debian's own form; it is made from this version's heading in CHANGELOG.md.
option(SEAGAME_DEBIAN "Also install the Debian package's changelog (make deb sets it)" OFF)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sea-scroll)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Sea Scroll authors")
set(CPACK_PACKAGE_CONTACT "The Sea Scroll authors <sea-scroll@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "steer a sailing ship over a sea that scrolls without end")
# The synopsis comes from the summary; this is the long description below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "The demo of a small 2D game engine: a sea scrolls down the screen without
end, a ship sails on it under the arrow keys, a line of text scrolls across
the top and sound effects come at random moments. When the run ends it
reports how many frames it drew and at what rate.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Not "games": that section is for packages whose programs are in /usr/games, which is on no
# root's PATH; this one's is /usr/bin/sea-scroll.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_INSTALL_DIRECTORY sea-scroll)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
# The game's package holds the game alone: the development files (the dev component) are not in it.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};sea-scroll;Unspecified;/")

if(SEAGAME_DEBIAN)
  set(DEBIAN_CHANGELOG ${CMAKE_BINARY_DIR}/dist/changelog)
  # Debian's date form, from the release date, at noon UTC.
  execute_process(COMMAND date -u -R -d "${SEAGAME_RELEASE_DATE} 12:00:00"
                  OUTPUT_VARIABLE debian_date OUTPUT_STRIP_TRAILING_WHITESPACE)
  file(WRITE ${DEBIAN_CHANGELOG}
    "sea-scroll (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
    "  * Version ${PROJECT_VERSION}; the changes are listed in CHANGELOG.md in the sources.\n\n"
    " -- ${CPACK_PACKAGE_CONTACT}  ${debian_date}\n")
  add_custom_command(
    OUTPUT ${DEBIAN_CHANGELOG}.gz
    COMMAND gzip -9nf -k ${DEBIAN_CHANGELOG}
    DEPENDS ${DEBIAN_CHANGELOG})
  add_custom_target(debian_changelog ALL DEPENDS ${DEBIAN_CHANGELOG}.gz)
  install(FILES ${DEBIAN_CHANGELOG}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

include(CPack)
