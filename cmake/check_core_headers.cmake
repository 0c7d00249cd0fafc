# Fails when a source of the core library includes a header of a platform frontend: the core
# is shared by the terminal, the window and the browser, so it may use the standard library
# and POSIX files only.
file(GLOB core_sources ${SOURCE_DIR}/game/* ${SOURCE_DIR}/screen/* ${SOURCE_DIR}/setup/*
     ${SOURCE_DIR}/coach/*)
set(found "")
foreach(source IN LISTS core_sources)
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    if(line MATCHES "[<\"/](n?cursesw?|term|SDL2?|SDL_[A-Za-z_]*|emscripten|X11|Xlib)[./>\"]")
      string(APPEND found "\n  ${source}: ${line}")
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "the core includes platform headers:${found}")
endif()
list(LENGTH core_sources count)
message(STATUS "${count} core sources include no platform header")
