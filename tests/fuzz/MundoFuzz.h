#pragma once
// What the save-block targets share: one pass of an object's save routine over a file, the
// load-save-load check every such target makes, a small world to load into, and the seed
// writer. A block that loads must leave an object that saves, and that save must load again:
// otherwise a saved game could be written that the game itself cannot read.
//
// Seeds: with VARNHOLT_FUZZ_SEMILLAS set to a folder, a target saves its seed blocks there at
// start (see each target's GuardarSemillas) before it fuzzes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "base/Archivo.h"
#include "base/Fichero.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "tests/fuzz/FicheroTemporal.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace fuzz {

// objeto->Serializar over the file: a save when escribir, else a load. The context is the
// caller's copy, since the routines leave their own slots in it.
template <class T>
int Pasar(const std::string& ruta, bool escribir, T* objeto, CContextoSerializacion contexto) {
    return Pasar(ruta, escribir, objeto, &contexto);
}

// A broken promise of the code under test: said, then the run stops as a crash would.
inline void Exigir(bool cumplido, const char* promesa) {
    if (!cumplido) {
        std::fprintf(stderr, "fuzz: %s\n", promesa);
        std::abort();
    }
}

// The input as a block of a T: when it loads, usar plays with the object as the game would, the
// object is saved and the save loaded into a fresh T, which iguales compares with the first.
template <class T, class FUsar, class FIguales>
void ComprobarCargaGuardado(const char* nombre, const uint8_t* datos, size_t tamano,
                            const CContextoSerializacion& contexto, FUsar usar,
                            FIguales iguales) {
    ConFicheros(nombre, datos, tamano, [&](const auto& entrada, const auto& salida) {
        T cargado;
        if (Pasar(entrada, false, &cargado, contexto) == 0) {
            usar(&cargado);
            Exigir(Pasar(salida, true, &cargado, contexto) == 0,
                   "a block that loaded does not save");
            T otra;
            Exigir(Pasar(salida, false, &otra, contexto) == 0,
                   "the save of a loaded block does not load");
            Exigir(iguales(cargado, otra), "a loaded block changed through a save and a load");
        }
    });
}

// A reset world with an empty logic map of that size; false when it cannot be made.
inline bool IniciarMundo(CMundo* mundo, int ancho, int alto) {
    return mundo->Reiniciar() == 0 && mundo->DarMapa().Init(mundo, ancho, alto) == 0;
}

// The fortress over (2, 2)-(10, 9) with its wall section 31, for the caller to shape; null when
// either could not be added.
inline CMuralla* CrearFortalezaMuralla31(CMapaLogico* mapa) {
    auto* fortaleza = new CFortaleza;
    fortaleza->Init(mapa, 0, CrearVector2D(2, 2), CrearVector2D(10, 9));
    if (mapa->DarFortalezas().Insertar(fortaleza, -1) != 0) {
        delete fortaleza;
        return nullptr;
    }
    auto* muralla = new CMuralla;
    muralla->id = 31;
    if (fortaleza->AnyadirMuralla(muralla) != 0) {
        delete muralla;
        return nullptr;
    }
    return muralla;
}

// The folder VARNHOLT_FUZZ_SEMILLAS names, or null when seeds are not asked for.
inline const char* CarpetaSemillas() {
    return std::getenv("VARNHOLT_FUZZ_SEMILLAS");
}

// Saves the object as the seed file of that name in the folder, after the prefix (the bytes a
// target reads before the block); a seed that does not save stops the run, since the target
// would start from nothing.
template <class T>
void GuardarSemilla(const char* carpeta, const char* nombre, T* objeto,
                    const CContextoSerializacion& contexto, const std::string& prefijo = "") {
    const std::string ruta = std::string(carpeta) + "/" + nombre;
    const std::string bloque = ruta + ".bloque";
    Exigir(Pasar(bloque, true, objeto, contexto) == 0, "a seed does not save");
    std::ifstream leido(bloque, std::ios::binary);
    std::ofstream semilla(ruta, std::ios::binary);
    semilla << prefijo << leido.rdbuf();
    Exigir(semilla.good(), "a seed is not written");
    leido.close();
    std::remove(bloque.c_str());
}

}  // namespace fuzz
