# The display-free core library, and the converter's library module's sources,
# for the project and for the fuzzers alike: one list of sources, by folder.
# ROOT is the source tree; MODULE_FROM_BINDIR where the installed modules lie
# from the program's folder.
function(glimmerdot_core_library name root module_name freetype_module_name module_from_bindir)
  # Every source that is not an edge file for GTK (*_gtk.cpp) or a program's
  # entry. It is compiled without the GTK include paths, so a GTK call cannot
  # creep into it. The converter's code that uses zlib and libpng lives apart,
  # in its library module (src/convert/edges/module), and so does its code
  # that uses FreeType (src/convert/edges/freetype_module).
  file(GLOB sources CONFIGURE_DEPENDS ${root}/src/common/*.cpp ${root}/src/editor/*.cpp ${root}/src/files/*.cpp
                                      ${root}/src/app/*.cpp ${root}/src/convert/*/*.cpp)
  list(FILTER sources EXCLUDE REGEX "(_gtk|/main)\\.cpp$")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${root}/src)
  target_link_libraries(${name} PUBLIC ${CMAKE_DL_LIBS})
  set(module_names "GLIMMERDOT_MODULE_NAME=\"${module_name}\""
                   "GLIMMERDOT_FREETYPE_MODULE_NAME=\"${freetype_module_name}\""
                   "GLIMMERDOT_MODULE_FROM_BINDIR=\"${module_from_bindir}\"")
  set_source_files_properties(${root}/src/convert/edges/library_module.cpp PROPERTIES
                              COMPILE_DEFINITIONS "${module_names}")
endfunction()

function(glimmerdot_module_sources variable root)
  file(GLOB sources CONFIGURE_DEPENDS ${root}/src/convert/edges/module/*.cpp)
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()
