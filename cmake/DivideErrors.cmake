# A division by zero in the program's own code is run-time error 11: the
# divide error's signal handler throws the error from the faulting
# instruction, so every instruction of that code that can trap must be
# able to throw. GCC builds it so; clang takes the option but leaves the
# cleanups out, and a web build has no such signal. Without it the trap
# ends the process with the run time's report.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT EMSCRIPTEN)
  add_compile_options(-fnon-call-exceptions)
  add_compile_definitions(ORBIVANE_TRAPS_THROW)
endif()
