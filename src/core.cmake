# The Qt-free layers, bottom up: shared by the program build and the sanitizer build of the fuzz
# targets (which sets LINTAVO_SRC to this folder).
foreach(folder base clock numeric services options settings port instruments)
  add_subdirectory(${LINTAVO_SRC}/${folder} ${CMAKE_BINARY_DIR}/src/${folder})
endforeach()
