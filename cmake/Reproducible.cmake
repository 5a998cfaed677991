# Where the sources and the build folder are stays out of what is built
# (debug information, assertion texts), so that two builds of the same
# sources in different places give the same program. The build folder's
# map comes last and so wins when the build folder is inside the sources.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
