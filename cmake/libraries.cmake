# The libraries beneath the engine and the game. Each is found as a CMake package, as a phone's
# toolchain finds it in its own sysroot, and through pkg-config only where no package is installed.

# lumo_find_library(NAME PACKAGE package TARGETS target... [PKG_CONFIG module]) makes the library
# the target lumo::NAME.
function(lumo_find_library name)
  cmake_parse_arguments(PARSE_ARGV 1 library "" "PACKAGE;PKG_CONFIG" "TARGETS")
  find_package(${library_PACKAGE} CONFIG QUIET)
  foreach(target ${library_TARGETS})
    if(TARGET ${target})
      add_library(lumo::${name} ALIAS ${target})
      return()
    endif()
  endforeach()
  if(NOT library_PKG_CONFIG)
    message(FATAL_ERROR "The CMake package ${library_PACKAGE} is missing")
  endif()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(lumo_${name} REQUIRED IMPORTED_TARGET ${library_PKG_CONFIG})
  add_library(lumo::${name} ALIAS PkgConfig::lumo_${name})
endfunction()

lumo_find_library(glm PACKAGE glm TARGETS glm::glm)
lumo_find_library(json PACKAGE nlohmann_json TARGETS nlohmann_json::nlohmann_json
                  PKG_CONFIG nlohmann_json)
lumo_find_library(numbers PACKAGE FastFloat TARGETS FastFloat::fast_float)
# yaml-cpp named its target without a namespace before 0.8.
lumo_find_library(yaml PACKAGE yaml-cpp TARGETS yaml-cpp::yaml-cpp yaml-cpp PKG_CONFIG yaml-cpp)
lumo_find_library(zip PACKAGE libzip TARGETS libzip::zip PKG_CONFIG libzip)
