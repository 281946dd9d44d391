// Arbitrary bytes read as one of the AI parameter files, chosen by the first byte: the attitude
// (at the difficulty of the second byte), the combat parameter sets or the acknowledgement texts.
// No reader may crash or trip a sanitizer; every name it keeps is terminated in its field; a
// failed set load leaves no set; an attitude saves, loads and saves again to the same bytes. The
// files live in a data root of the process's own, with a small text table.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "ai/strategies/AcksCPU.h"
#include "ai/strategies/ActitudIA.h"
#include "ai/strategies/ParamsCombate.h"
#include "base/TablaTextos.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/base/PasoArchivo.h"
#include "tests/fuzz/FicheroTemporal.h"
#include "tests/fuzz/RaizFuzz.h"

namespace {

namespace fs = std::filesystem;

void Exigir(bool condicion) {
    if (!condicion) {
        __builtin_trap();
    }
}

template <size_t N>
bool Terminado(const char (&texto)[N]) {
    return std::memchr(texto, 0, N) != nullptr;
}

const fs::path& Raiz() {
    static const fs::path raiz = [] {
        const fs::path creada = fuzz::CrearRaizPropia("ficheros_ia", {"Def", "Textos"});
        const char16_t textos[] = u"\xFEFFLTEXT_A = \"Voy\"\r\nLTEXT_B = \"No puedo\"\r\n";
        const fs::path ruta = creada / "Textos" / "Acks.dat";
        fuzz::EscribirBytes(ruta.string(), reinterpret_cast<const uint8_t*>(textos),
                            sizeof textos - sizeof(char16_t));
        if (CargarTextos("Textos\\") != 0) {
            __builtin_trap();
        }
        return creada;
    }();
    return raiz;
}

void ProbarActitud(int32_t dificultad) {
    TActitudIA actitud;
    Exigir(CargarActitudIA(&actitud, nullptr, dificultad) == 0 && actitud.cargada);
    Exigir(Terminado(actitud.nombre));
    for (const auto* nodo = actitud.gruposEntrenar.DarCabeza(); nodo; nodo = nodo->siguiente) {
        Exigir(Terminado(nodo->elemento->nombre));
    }
    const std::string ruta = (Raiz() / "actitud.sav").string();
    auto pasar = [&](TActitudIA* registro, bool escribir) {
        return prueba::Pasar(ruta, escribir, [&](CArchivo* archivo) {
            return registro->Serialize(archivo, nullptr);
        });
    };
    Exigir(pasar(&actitud, true) == 0);
    const prueba::TBytesArchivo guardado = prueba::Leer(ruta);
    TActitudIA leida;
    Exigir(pasar(&leida, false) == 0 && pasar(&leida, true) == 0);
    Exigir(prueba::Leer(ruta) == guardado);
}

void ProbarParamsCombate() {
    CListaParamsCombate lista;
    if (CargarParamsCombate(&lista, "Def\\ParamsCombate.dat") != 0) {
        Exigir(!lista.cargada && lista.entradas.DarNumElementos() == 0);
        return;
    }
    Exigir(lista.cargada);
    for (const auto* nodo = lista.entradas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        Exigir(Terminado(nodo->elemento->nombre));
        Exigir(BuscarParamsCombate(&lista, nodo->elemento->nombre) != nullptr);
    }
    LiberarParamsCombate(&lista);
    Exigir(!lista.cargada && lista.entradas.DarNumElementos() == 0);
}

void ProbarAcks() {
    CTablaAcksCPU tabla;
    CargarAcksCPU(&tabla);
    Exigir(tabla.cargada && tabla.referencias == 1);
    for (const CLista<char16_t*>& textos : tabla.textos) {
        Exigir(DarTextoAckAleatorio(textos) != nullptr);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    if (tamano < 2) {
        return 0;
    }
    const char* nombres[] = {"ActitudIA.dat", "ParamsCombate.dat", "DefAcksCPU.dat"};
    const int cual = datos[0] % 3;
    const fs::path fichero = Raiz() / "Def" / nombres[cual];
    if (!fuzz::EscribirBytes(fichero.string(), datos + 2, tamano - 2)) {
        return 0;
    }
    switch (cual) {
        case 0: ProbarActitud(datos[1] % 4); break;
        case 1: ProbarParamsCombate(); break;
        default: ProbarAcks(); break;
    }
    std::error_code error;
    fs::remove(fichero, error);
    return 0;
}
