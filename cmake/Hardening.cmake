# The hardening Debian builds its packages with (dpkg-buildflags): checked
# libc calls where the compiler optimises, a stack protector, and a
# read-only table of library addresses once the program has started.
add_compile_options(-fstack-protector-strong)
if(NOT ORBIVANE_SANITIZE)
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()
add_link_options(LINKER:-z,relro LINKER:-z,now)
