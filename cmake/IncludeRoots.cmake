# A library sees only the headers of what it links. Each library's include
# folder is a folder of its own in the build tree that holds one link to its
# source folder at that folder's path (include-roots/traffic_core/traffic/core
# -> src/traffic/core); include folders pass on along the links, so
# "traffic/settings/x.h" is found only by what links traffic_settings.

# The include folder of the library `name` made of the current source folder.
function(suite_include_root name out)
  file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${PROJECT_BINARY_DIR}/include-roots/${name})
  get_filename_component(parent ${root}/${path} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${path} SYMBOLIC)
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# An INTERFACE library `name` offering only the given headers of the current
# source folder: what a lower layer may know of a folder above it.
function(suite_header_library name)
  file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${PROJECT_BINARY_DIR}/include-roots/${name})
  file(MAKE_DIRECTORY ${root}/${path})
  foreach(header ${ARGN})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${root}/${path}/${header} SYMBOLIC)
  endforeach()
  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE ${root})
endfunction()

# Qt's modules all lie in one folder, so any Qt module's include path would
# also find <QtWidgets/QWidget>. Each module given gets a folder of its own
# holding only a link to its own headers in place of the shared one (Qt's
# platform target, which every module links through Qt Core, offers Qt
# Core's).
function(suite_qt_module_roots)
  foreach(module ${ARGN})
    suite_qt_module_root(Qt6::${module} ${module})
    if(module STREQUAL "Core")
      suite_qt_module_root(Qt6::Platform Core)
    endif()
  endforeach()
endfunction()

function(suite_qt_module_root target module)
  get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
  set(own ${PROJECT_BINARY_DIR}/include-roots/qt/Qt${module})
  set(rewritten "")
  foreach(dir ${dirs})
    if(IS_DIRECTORY ${dir}/Qt${module})
      file(MAKE_DIRECTORY ${own})
      file(CREATE_LINK ${dir}/Qt${module} ${own}/Qt${module} SYMBOLIC)
      list(APPEND rewritten ${own})
    else()
      list(APPEND rewritten ${dir})
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${rewritten}")
endfunction()
