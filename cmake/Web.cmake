# The browser build, configured by scripts/web through emcmake. Its libraries come from
# PICKFALL_WEB_DEPS, where scripts/web builds SDL2 and Bullet from Debian's sources and links the
# header-only libraries (JSON, GLM, stb) from the desktop's headers. They take the names of the
# desktop's targets, so the rest of the build is the same.
set(PICKFALL_WEB_DEPS "" CACHE PATH "Folder of the browser build's libraries (scripts/web)")
if(NOT EXISTS "${PICKFALL_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "PICKFALL_WEB_DEPS has no lib/libSDL2.a: build through scripts/web")
endif()
set(PICKFALL_TESTS OFF CACHE BOOL "" FORCE)
# The coroutine names come from std::experimental there (engine/core/Portability.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
set(PICKFALL_BENCH OFF CACHE BOOL "" FORCE)

function(pickfall_web_library name kind library include)
  add_library(${name} ${kind} IMPORTED)
  if(library)
    set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${library})
  endif()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${include})
endfunction()
pickfall_web_library(SDL2::SDL2 STATIC ${PICKFALL_WEB_DEPS}/lib/libSDL2.a
  ${PICKFALL_WEB_DEPS}/include/SDL2)
pickfall_web_library(PkgConfig::BULLET STATIC ${PICKFALL_WEB_DEPS}/lib/libBullet.a
  ${PICKFALL_WEB_DEPS}/include/bullet)
pickfall_web_library(PkgConfig::STB STATIC ${PICKFALL_WEB_DEPS}/lib/libstb.a
  ${PICKFALL_WEB_DEPS}/include/stb)
pickfall_web_library(nlohmann_json::nlohmann_json INTERFACE "" ${PICKFALL_WEB_DEPS}/include)
pickfall_web_library(glm::glm INTERFACE "" ${PICKFALL_WEB_DEPS}/include)
# WebGL2 comes with emscripten; there is no loader to link.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)

# The page runs pickfall.js (our own index.html around it): WebGL2 only, the content preloaded
# at /content, IndexedDB for the data folder, and one frame per animation frame (no ASYNCIFY).
function(pickfall_web_program target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sEXPORTED_RUNTIME_METHODS=[FS,addRunDependency,removeRunDependency]
    # Helpers of SDL's web audio that the linker leaves out unless named; a file, since their
    # names begin with "$", which the build's shell would take for its own.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-functions.txt"
    -sMINIFY_HTML=0
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/runtime.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
    "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/content/fonts/LICENSE")
  file(GLOB_RECURSE content CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/runtime.js
    ${CMAKE_SOURCE_DIR}/web/library-functions.txt
    ${content})
endfunction()
