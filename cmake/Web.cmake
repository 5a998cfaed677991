# The web build (emscripten): the generators that run at build time are
# built for the host machine first, in a build of their own.
include(ExternalProject)

set(orbivane_host_tools_dir ${CMAKE_BINARY_DIR}/host-tools)
set(orbivane_host_fontgen ${orbivane_host_tools_dir}/tools/fontgen/orbivane_fontgen)
ExternalProject_Add(orbivane_host_tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${orbivane_host_tools_dir}
  CMAKE_ARGS -DORBIVANE_HOST_TOOLS_ONLY=ON -DCMAKE_BUILD_TYPE=Release
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target orbivane_fontgen
  BUILD_BYPRODUCTS ${orbivane_host_fontgen}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON)

# Under the name the native build gives the generator, so the rules that
# run it are the same in both builds.
add_executable(orbivane_fontgen IMPORTED GLOBAL)
set_target_properties(orbivane_fontgen PROPERTIES IMPORTED_LOCATION ${orbivane_host_fontgen})
add_dependencies(orbivane_fontgen orbivane_host_tools)

# C++ exceptions carry the program's errors and its end; they are thrown
# across the sleeps in which the page gives the browser its turn.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
