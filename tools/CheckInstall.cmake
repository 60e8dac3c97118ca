# Installs the build into a staging folder as a package build does, and checks what a distribution
# gets: both programs reachable from bin/ and running from there, their pictures beside them, the
# manual pages formatting without a warning, the icon and the desktop entry.
#   cmake -DBUILD=<build folder> -DSTAGE=<empty folder> -P CheckInstall.cmake

file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE} ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr
                RESULT_VARIABLE Status OUTPUT_VARIABLE Output ERROR_VARIABLE Output)
if(NOT Status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${Output}")
endif()
set(ROOT ${STAGE}/usr)

set(FAULTS "")
foreach(File bin/lintavo bin/lintavo-cli share/man/man1/lintavo.1 share/man/man1/lintavo-cli.1
             share/applications/Lintavo.desktop share/icons/hicolor/scalable/apps/lintavo.svg
             share/icons/hicolor/64x64/apps/lintavo.png)
  if(NOT EXISTS ${ROOT}/${File})
    string(APPEND FAULTS "\n  missing: ${File}")
  endif()
endforeach()

# The programs run from bin/ and find their own folder behind the link (the pictures lie there).
foreach(Program lintavo lintavo-cli)
  if(NOT IS_SYMLINK ${ROOT}/bin/${Program})
    string(APPEND FAULTS "\n  bin/${Program} is no link to the program's folder")
  endif()
  file(REAL_PATH ${ROOT}/bin/${Program} Real)
  get_filename_component(Folder ${Real} DIRECTORY)
  if(NOT EXISTS ${Folder}/Graphics/Lintavo.png OR NOT EXISTS ${Folder}/Graphics/GetR.png)
    string(APPEND FAULTS "\n  no pictures beside ${Real}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
                          ${ROOT}/bin/${Program} --version
                  RESULT_VARIABLE Status OUTPUT_VARIABLE Version ERROR_VARIABLE Error)
  if(NOT Status EQUAL 0 OR NOT Version MATCHES "^${Program} [0-9]")
    string(APPEND FAULTS "\n  bin/${Program} --version: ${Status} ${Version}${Error}")
  endif()
endforeach()

foreach(Page lintavo lintavo-cli)
  execute_process(COMMAND groff -man -Tutf8 -ww -z ${ROOT}/share/man/man1/${Page}.1
                  RESULT_VARIABLE Status OUTPUT_VARIABLE Output ERROR_VARIABLE Warnings)
  if(NOT Status EQUAL 0 OR NOT Warnings STREQUAL "")
    string(APPEND FAULTS "\n  ${Page}.1 does not format cleanly: ${Warnings}")
  endif()
endforeach()

# Named as the entry the program makes for its user at the first start, which then replaces it.
file(READ ${ROOT}/share/applications/Lintavo.desktop Entry)
foreach(Line "[Desktop Entry]" "\nType=Application\n" "\nExec=lintavo\n" "\nIcon=lintavo\n")
  string(FIND "${Entry}" "${Line}" Found)
  if(Found EQUAL -1)
    string(APPEND FAULTS "\n  the desktop entry lacks ${Line}")
  endif()
endforeach()

file(REMOVE_RECURSE ${STAGE})
if(FAULTS)
  message(FATAL_ERROR "The installation is not what a distribution needs:${FAULTS}")
endif()
message(STATUS "Installed and checked under ${STAGE}")
