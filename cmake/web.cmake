# web.cmake -- the rest of the browser build (SEAGAME_HOST=web under emcmake): demo.js and
# demo.wasm beside our own page, with the game's files preloaded from SEAGAME_ASSETS_DIR, the folder
# that the native build's asset generator filled.

# seagame_web_program(TARGET SITE FILES...): TARGET's link options for the page, with FILES
# preloaded at the top of its file system, and its .js, .wasm and .data written into SITE.
set(WEB_LIBRARY ${CMAKE_SOURCE_DIR}/platform/hosts/web/library.js)
function(seagame_web_program target site)
  set(preload)
  foreach(file ${ARGN})
    get_filename_component(name ${file} NAME)
    list(APPEND preload "SHELL:--preload-file ${file}@/${name}")
  endforeach()
  # Asyncify lets the program's blocking loop and modal boxes wait for the browser: these are the
  # page's calls that wait.
  target_link_options(${target} PRIVATE
    -sASYNCIFY
    "-sASYNCIFY_IMPORTS=['web_present','web_give_turn','web_wait_events','web_message_box']"
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    "SHELL:--js-library ${WEB_LIBRARY}"
    ${preload})
  set_target_properties(${target} PROPERTIES LINK_DEPENDS "${WEB_LIBRARY};${ARGN}" RUNTIME_OUTPUT_DIRECTORY ${site})
  # Debian's emcc needs its JavaScript optimiser's modules from the system's node folder.
  if(EXISTS /usr/share/nodejs/acorn)
    set_property(TARGET ${target} PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
  endif()
endfunction()

# seagame_web_page(TARGET SITE KEYS): the page of a game of its own in SITE, the demo's with TARGET's
# program and KEYS (a list, each the HTML of one item) in place of the demo's keys (the page's own
# keys, F6 to F8 and the picture keys, follow them on every page). Its title is the
# target's until the program names the page from its record.
set(WEB_PAGE ${CMAKE_SOURCE_DIR}/platform/hosts/web/index.html)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${WEB_PAGE})
function(seagame_web_page target site keys)
  file(READ ${WEB_PAGE} html)
  string(REPLACE "<title>Sea Scroll</title>" "<title>${target}</title>" html "${html}")
  string(REPLACE "script.src = 'demo.js'" "script.src = '${target}.js'" html "${html}")
  set(items "")
  foreach(key ${keys})
    string(APPEND items "    <span>${key}</span>\n")
  endforeach()
  string(REGEX REPLACE "(<div class=\"keys\" id=\"keys\">\n)(.*)(    <!-- The keys the page gives every game)"
         "\\1${items}\\3" html "${html}")
  file(WRITE ${site}/index.html "${html}")
endfunction()

# What a game links (SeaScroll::SeaScroll), as the template's CMakeLists.txt does: the page's start,
# the engine, the platform core and the web host; seascroll_game() gives it the page's link options,
# its files and its page.
add_library(sea_scroll_game INTERFACE)
target_sources(sea_scroll_game INTERFACE ${CMAKE_SOURCE_DIR}/entry/web/main.cpp $<TARGET_OBJECTS:platform_core>
                                         $<TARGET_OBJECTS:host_web>)
target_link_libraries(sea_scroll_game INTERFACE sea_scroll)
add_library(SeaScroll::SeaScroll ALIAS sea_scroll_game)
# The demo's files, for a game that borrows them (the template).
set(SeaScroll_DATA_DIR ${SEAGAME_ASSETS_DIR})

# Only the files the game reads: a debug.txt left behind by a native run stays out.
seagame_assets(WEB_ASSETS)
# What a web server needs, and nothing else of the build, goes into site/: the page, demo.js,
# demo.wasm and demo.data (the preloaded assets). The page is copied again whenever it changes.
set(WEB_SITE ${CMAKE_BINARY_DIR}/site)
seagame_web_program(demo ${WEB_SITE} ${WEB_ASSETS})
configure_file(${CMAKE_SOURCE_DIR}/platform/hosts/web/index.html ${WEB_SITE}/index.html COPYONLY)
