# Qt's meta-object compiler runs only for targets that declare Qt objects:
# running it on every target cost a scan and an extra compile each.
function(suite_moc_if_needed target)
  foreach(file ${ARGN})
    file(STRINGS ${file} qt_objects REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
    if(qt_objects)
      set_target_properties(${target} PROPERTIES AUTOMOC ON)
      return()
    endif()
  endforeach()
endfunction()

# Each src/ folder is one static library made of every .cpp file in it, so
# adding a file never needs a change here. A folder's own CMakeLists.txt
# calls suite_library(name link...) with the libraries it links publicly;
# it sees the headers of those alone (cmake/IncludeRoots.cmake).
function(suite_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(sources)
    add_library(${name} STATIC ${sources} ${headers})
    suite_moc_if_needed(${name} ${sources} ${headers})
    if(SUITE_FUZZ)
      target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
    suite_include_root(${name} root)
    target_include_directories(${name} PUBLIC ${root} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    suite_include_root(${name} root)
    target_include_directories(${name} INTERFACE ${root} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# Adds every subfolder that has a CMakeLists.txt, in the order given.
macro(suite_subdirs)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endmacro()
