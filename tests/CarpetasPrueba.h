#pragma once

// The folders of this checkout and its build that tests, benchmarks and fuzz targets read: the
// sample data tree, the tests' fixtures and the build's programs. They come from one small file the
// build writes for each checkout (carpetas/CarpetasPrueba.cpp in the build folder), not from the
// compile line, so every file that names them compiles the same in any clone and a clone in
// another folder finds it in the compiler cache. They are values, not literals: a path joins them
// as a string, std::string(VARNHOLT_FIXTURES) + "/x", or as a path, fs::path(VARNHOLT_DATA) / "x".
namespace carpetas_prueba {

const char* Datos();
const char* Fixtures();
const char* Programas();

}  // namespace carpetas_prueba

#define VARNHOLT_DATA (::carpetas_prueba::Datos())
#define VARNHOLT_FIXTURES (::carpetas_prueba::Fixtures())
#define VARNHOLT_BIN (::carpetas_prueba::Programas())
