// Arbitrary bytes as an AI property, both ways one reaches the game from outside: as a line of a
// mission file and as a saved block of the type its first byte names. Neither may crash or trip a
// sanitizer. A property made from the line has the line's type and writes a terminated line
// into any buffer; a block that loads writes its line too, saves, and loads again unchanged.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "tests/fuzz/MundoFuzz.h"
#include "troops/PropiedadIA.h"

namespace {

using PropiedadPtr = std::unique_ptr<CPropiedadIA>;

bool TextosIguales(const char* a, const char* b) {
    return (!a && !b) || (a && b && std::strcmp(a, b) == 0);
}

// Texts up to their terminators, since only that is saved; the value by bits, so a NaN compares.
bool Iguales(const CPropiedadIA& a, const CPropiedadIA& b) {
    return a.DarTipo() == b.DarTipo() && a.EsValida() == b.EsValida() &&
           TextosIguales(a.DarTexto(), b.DarTexto()) &&
           TextosIguales(a.DarNombre(), b.DarNombre()) &&
           std::bit_cast<uint32_t>(a.DarValor()) == std::bit_cast<uint32_t>(b.DarValor());
}

// Escribir into a buffer too small for most lines and into one that holds any, each already
// holding text: both stay terminated within their size.
void Escribir(const CPropiedadIA& propiedad) {
    char corto[16] = "ab";
    propiedad.Escribir(corto, sizeof corto);
    fuzz::Exigir(std::memchr(corto, 0, sizeof corto) != nullptr, "a cut line is not terminated");
    char largo[2 * kTamLineaPropiedadIA] = "ab";
    fuzz::Exigir(propiedad.Escribir(largo, sizeof largo) == 0 ||
                     std::strlen(largo) == kTamLineaPropiedadIA + 1,
                 "a line that fits is reported cut");
}

void ComprobarLinea(const uint8_t* datos, size_t tamano) {
    const std::string linea(reinterpret_cast<const char*>(datos), tamano);
    PropiedadPtr propiedad(CrearPropiedadIA(linea.c_str()));
    if (!propiedad) {
        return;
    }
    fuzz::Exigir(propiedad->EsValida(), "a property was made that is not valid");
    fuzz::Exigir(propiedad->DarTipo() == DarTipoPropiedadIA(linea.c_str()),
                 "a property of another type than its keyword's");
    fuzz::Exigir(TextosIguales(propiedad->DarTexto(), linea.c_str()), "the line was not kept");
    Escribir(*propiedad);
}

void ComprobarBloque(const uint8_t* datos, size_t tamano, const CContextoSerializacion& contexto) {
    if (tamano == 0) {
        return;
    }
    const int32_t tipo = datos[0] % kNumTiposPropiedadIA;
    const std::string entrada = fuzz::EscribirTemporal("propiedad.sav", datos + 1, tamano - 1);
    if (entrada.empty()) {
        return;
    }
    const std::string salida = entrada + ".otra";
    PropiedadPtr cargada(CrearPropiedadIAPorTipo(tipo));
    if (cargada && fuzz::Pasar(entrada, false, cargada.get(), contexto) == 0) {
        Escribir(*cargada);
        fuzz::Exigir(fuzz::Pasar(salida, true, cargada.get(), contexto) == 0,
                     "a block that loaded does not save");
        PropiedadPtr otra(CrearPropiedadIAPorTipo(tipo));
        fuzz::Exigir(fuzz::Pasar(salida, false, otra.get(), contexto) == 0,
                     "the save of a loaded block does not load");
        fuzz::Exigir(Iguales(*cargada, *otra), "a loaded block changed through a save and a load");
    }
    std::remove(entrada.c_str());
    std::remove(salida.c_str());
}

// One seed per type: the type's byte, then its saved block.
void GuardarSemillas(const char* carpeta, const CContextoSerializacion& contexto) {
    const char* lineas[] = {
        "AI_PROTEGER_TROPA Jefe 2.5", "AI_PROTEGER_GRUPO Defensores 1",
        "GRUPO asalto",               "AI_MAX_MOVIMIENTO 12",
        "AI_ATACAR_TROPA Catapulta 3", "AI_ATACAR_GRUPO Vigias 0.5",
        "AI_SHARE_VISION Aliados",    "PRIV_VIGIA 3 4",
    };
    for (const char* linea : lineas) {
        PropiedadPtr propiedad(CrearPropiedadIA(linea));
        fuzz::Exigir(propiedad != nullptr, "a seed line makes no property");
        const std::string nombre = std::string(DarNombreTipoPropiedadIA(propiedad->DarTipo())) +
                                   ".sav";
        fuzz::GuardarSemilla(carpeta, nombre.c_str(), propiedad.get(), contexto,
                             std::string(1, char(propiedad->DarTipo())));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const CContextoSerializacion contexto;
    if (const char* carpeta = fuzz::CarpetaSemillas()) {
        GuardarSemillas(carpeta, contexto);
    }
    ComprobarLinea(datos, tamano);
    ComprobarBloque(datos, tamano, contexto);
    return 0;
}
