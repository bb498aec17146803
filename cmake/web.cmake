# web.cmake -- the rest of the browser build (SEAGAME_HOST=web under emcmake): demo.js and
# demo.wasm beside our own page, with the game's files preloaded from SEAGAME_ASSETS_DIR, the folder
# that the native build's asset generator filled.

# Only the files the game reads: a debug.txt left behind by a native run stays out.
seagame_assets(WEB_ASSETS)
set(WEB_PRELOAD)
foreach(file ${WEB_ASSETS})
  get_filename_component(name ${file} NAME)
  list(APPEND WEB_PRELOAD "SHELL:--preload-file ${file}@/${name}")
endforeach()

set(WEB_LIBRARY ${CMAKE_SOURCE_DIR}/platform/hosts/web/library.js)
# Asyncify lets the program's blocking loop and modal boxes wait for the browser: these are the
# page's calls that wait.
target_link_options(demo PRIVATE
  -sASYNCIFY
  "-sASYNCIFY_IMPORTS=['web_present','web_give_turn','web_wait_events','web_message_box']"
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  "SHELL:--js-library ${WEB_LIBRARY}"
  ${WEB_PRELOAD})
set_target_properties(demo PROPERTIES LINK_DEPENDS "${WEB_LIBRARY};${WEB_ASSETS}")
# The page's program refuses a recording made by another version.
target_compile_definitions(demo PRIVATE SEAGAME_VERSION="${PROJECT_VERSION}")
# Debian's emcc needs its JavaScript optimiser's modules from the system's node folder.
if(EXISTS /usr/share/nodejs/acorn)
  set_property(TARGET demo PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
endif()
# What a web server needs, and nothing else of the build, goes into site/: the page, demo.js,
# demo.wasm and demo.data (the preloaded assets). The page is copied again whenever it changes.
set(WEB_SITE ${CMAKE_BINARY_DIR}/site)
set_target_properties(demo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${WEB_SITE})
configure_file(${CMAKE_SOURCE_DIR}/platform/hosts/web/index.html ${WEB_SITE}/index.html COPYONLY)
