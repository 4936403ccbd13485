# cmake -DBUILD_DIR=... -DPREFIX=... -P CheckInstall.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}\n${err}")
endif()

include(GNUInstallDirs)
set(bin "${PREFIX}/${CMAKE_INSTALL_BINDIR}")
set(share "${PREFIX}/${CMAKE_INSTALL_DATADIR}")
set(expected
  "${bin}/talkback-console"
  "${bin}/talkback-ctl"
  "${bin}/talkback-sim"
  "${share}/man/man1/talkback-console.1"
  "${share}/man/man1/talkback-ctl.1"
  "${share}/man/man1/talkback-sim.1"
  "${share}/metainfo/org.talkback_console.Console.metainfo.xml"
  "${share}/talkback-console/translate/zh.qm"
  "${share}/talkback-console/images/dialog_header.png"
  "${share}/talkback-console/images/close.png"
  "${share}/talkback-console/images/close_hover.png"
  "${share}/applications/talkback-console.desktop"
  "${share}/icons/hicolor/scalable/apps/talkback-console.svg")
foreach(path ${expected})
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
  file(SIZE "${path}" size)
  if(size EQUAL 0)
    message(FATAL_ERROR "installed empty: ${path}")
  endif()
endforeach()

# The desktop entry starts the installed program by name and names the icon.
file(STRINGS "${share}/applications/talkback-console.desktop" entry)
foreach(line "Exec=talkback-console" "Icon=talkback-console" "Type=Application")
  list(FIND entry "${line}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks \"${line}\"")
  endif()
endforeach()
file(READ "${share}/icons/hicolor/scalable/apps/talkback-console.svg" icon)
if(NOT icon MATCHES "^<svg ")
  message(FATAL_ERROR "the icon is not an SVG document")
endif()

# Both installed programs run from the prefix (no path into the build tree).
foreach(program talkback-console talkback-ctl talkback-sim)
  execute_process(COMMAND "${bin}/${program}" --help RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${program} --help from the prefix failed (${rc}): ${err}")
  endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
