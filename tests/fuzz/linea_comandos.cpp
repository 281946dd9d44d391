// Arbitrary bytes as the program's arguments, one between each NUL: the line the entry joins
// from them splits into items without a crash or a sanitizer report, and every argument that is
// an option short enough to be kept whole is found by its name, with the value the line gave
// its first item of that name read as a number without overflow. The bytes are also split as one
// raw line.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/LineaComandos.h"

namespace {

// Most arguments taken from one input.
constexpr size_t kMaxArgumentos = 32;

void Exigir(bool cumplido, const char* promesa) {
    if (!cumplido) {
        std::fprintf(stderr, "fuzz: %s\n", promesa);
        std::abort();
    }
}

std::vector<std::string> Argumentos(const uint8_t* datos, size_t tamano) {
    std::vector<std::string> argumentos(1, "varnholt");
    argumentos.emplace_back();
    for (size_t i = 0; i < tamano && argumentos.size() <= kMaxArgumentos; i++) {
        if (datos[i] == '\0') {
            argumentos.emplace_back();
        } else {
            argumentos.back() += char(datos[i]);
        }
    }
    return argumentos;
}

// The name an option argument gives its item (its quotes never reach the item); empty for an
// argument that is no option or whose item would be cut.
std::string NombreOpcion(const std::string& argumento) {
    if (argumento.size() < 2 || argumento[0] != '-') {
        return {};
    }
    std::string item;
    for (size_t i = 1; i < argumento.size(); i++) {
        if (argumento[i] != '"') item += argumento[i];
    }
    if (item.size() > size_t(CLineaComandos::kLongMaxItem)) {
        return {};
    }
    return item.substr(0, item.find(':'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const std::string cruda(reinterpret_cast<const char*>(datos), tamano);
    CLineaComandos linea;
    Exigir(linea.Iniciar(cruda.c_str()) == 0, "a raw line is refused");

    const std::vector<std::string> argumentos = Argumentos(datos, tamano);
    std::vector<const char*> argv;
    for (const std::string& argumento : argumentos) argv.push_back(argumento.c_str());
    const std::string compuesta = ComponerLineaComandos(int(argv.size()), argv.data());
    Exigir(linea.Iniciar(compuesta.c_str()) == 0, "a joined line is refused");
    for (const std::string& argumento : argumentos) {
        const std::string nombre = NombreOpcion(argumento);
        if (nombre.empty()) continue;
        Exigir(linea.HayOpcion(nombre.c_str()) != nullptr, "an option argument is not found");
        static_cast<void>(linea.DarValorOpcionEntero(nombre.c_str()));
    }
    return 0;
}
