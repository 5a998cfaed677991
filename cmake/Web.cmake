# The web build (emscripten): the generators that run at build time are
# built for the host machine first, in a build of their own.
include(ExternalProject)

# They are the glyph generator, and what draws the page's icons: the program
# on its offscreen display alone and the icon generator; a build with
# ORBIVANE_HOST_TOOLS_ONLY builds just these.
set(orbivane_host_tools_dir ${CMAKE_BINARY_DIR}/host-tools)
set(orbivane_host_tools fontgen icongen offscreen)
set(orbivane_host_tool_files "")
foreach(tool IN LISTS orbivane_host_tools)
  list(APPEND orbivane_host_tool_files ${orbivane_host_tools_dir}/tools/${tool}/orbivane_${tool})
endforeach()
ExternalProject_Add(orbivane_host_tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${orbivane_host_tools_dir}
  CMAKE_ARGS -DORBIVANE_HOST_TOOLS_ONLY=ON -DCMAKE_BUILD_TYPE=Release
  BUILD_BYPRODUCTS ${orbivane_host_tool_files}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON)

# Under the names the native build gives them, so the rules that run them
# are the same in both builds.
foreach(tool IN LISTS orbivane_host_tools)
  add_executable(orbivane_${tool} IMPORTED GLOBAL)
  set_target_properties(orbivane_${tool} PROPERTIES
    IMPORTED_LOCATION ${orbivane_host_tools_dir}/tools/${tool}/orbivane_${tool})
  add_dependencies(orbivane_${tool} orbivane_host_tools)
endforeach()

# C++ exceptions carry the program's errors and its end; they are thrown
# across the sleeps in which the page gives the browser its turn.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# emcc's JavaScript optimiser, run when linking, finds its modules through
# NODE_PATH; Debian keeps them in /usr/share/nodejs.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
