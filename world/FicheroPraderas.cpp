/*
 * Builds the world's meadow areas from a binary file read strictly in order. LeerFicheroPraderas
 * checks magic and version, settles the grass model, loads its graphics when there is scenery,
 * then LeerZona handles one area at a time. Each area is checked against the logic map, created
 * and appended to the world's list before its cells are read. The helpers return no error: they
 * mark the shared reader with Fallar, the loops stop on HaFallado, and ResultadoLectura turns that
 * state into the result.
 */
#include "world/FicheroPraderas.h"

#include <cstring>
#include <new>

#include "base/Archivo.h"
#include "base/SistemaFicheros.h"
#include "base/Texto.h"
#include "combat/AvisoFuegoTropas.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "map/ZonaPradera.h"
#include "platform/Fs.h"
#include "world/IEscenarioVisual.h"
#include "world/Mundo.h"

namespace {

constexpr char kMagiaPraderas[] = ".PRA";
constexpr int kTamMagia = 4;
constexpr int32_t kVersionSinModelo = 2;
constexpr int32_t kVersionConModelo = 3;
// Cell count, origin, size and the definition's length byte.
constexpr int64_t kTamCabeceraZona = 21;
// Position, value, real value and three bytes.
constexpr int64_t kTamCeldaPradera = 19;
constexpr int kLongitudDefinicion = 256;

struct TCabeceraZona {
    int32_t celdas = 0;
    int32_t origenX = 0;
    int32_t origenZ = 0;
    int32_t columnas = 0;
    int32_t filas = 0;
    char definicion[kLongitudDefinicion] = {};
};

// The magic and a version this reader knows.
bool EsFicheroPraderas(CFicheroEscenario* fichero, int32_t* version) {
    // The extra zero byte ends the four bytes read, as the string comparison needs.
    char magia[kTamMagia + 1] = {};
    fichero->LeerBytes(magia, kTamMagia);
    *version = fichero->LeerEntero();
    // A failed read also counts as not a meadow file, so LeerFicheroPraderas then gives 0, not an
    // error.
    return !fichero->HaFallado() && CompararSinMayusculas(magia, kMagiaPraderas) == 0 &&
           (*version == kVersionSinModelo || *version == kVersionConModelo);
}

// The model's name ends at its first zero byte.
void LeerModelo(CFicheroEscenario* fichero, char modelo[kLongitudModeloPradera]) {
    const int32_t longitud = fichero->LeerEntero();
    // The terminator needs a place too: 255 writes it in the last element, 256 is refused.
    if (longitud < 0 || longitud >= kLongitudModeloPradera) {
        fichero->Fallar();
        return;
    }
    fichero->LeerBytes(modelo, static_cast<size_t>(longitud));
    modelo[longitud] = '\0';
    if (!EsModeloPraderaValido(modelo)) {
        fichero->Fallar();
    }
}

void LeerCabeceraZona(CFicheroEscenario* fichero, TCabeceraZona* zona) {
    // The reads follow the file's field order, which has columns before rows.
    zona->celdas = fichero->LeerCuenta(kTamCeldaPradera);
    zona->origenX = fichero->LeerEntero();
    zona->origenZ = fichero->LeerEntero();
    zona->columnas = fichero->LeerEntero();
    zona->filas = fichero->LeerEntero();
    fichero->LeerNombre(zona->definicion, sizeof zona->definicion);
}

// The sums are made in 64 bits, so a huge origin cannot wrap round and pass. On a map 100 wide,
// origin 60 with 40 columns fits and 61 does not.
bool ZonaDentroDelMapa(const TCabeceraZona& zona, const CMapaLogico& mapa) {
    return mapa.EstaInicializado() && zona.origenX >= 0 && zona.origenZ >= 0 &&
           zona.columnas >= 0 && zona.filas >= 0 &&
           int64_t{zona.origenX} + zona.columnas <= mapa.DarAncho() &&
           int64_t{zona.origenZ} + zona.filas <= mapa.DarAlto();
}

// A new area of the header that the world already owns, drawing with the scenery's services;
// null when it cannot be made.
CZonaPradera* CrearZona(CMundo* mundo, IEscenarioVisual* escenario,
                        const TCabeceraZona& cabecera) {
    auto* zona = new (std::nothrow) CZonaPradera;
    if (zona) {
        PrepararZonaPradera(zona, escenario);
    }
    CVectorDinamico<CZonaPradera*>& praderas = mundo->DarPraderas();
    // Init takes rows before columns, the reverse of the header. Until Insertar succeeds the area
    // belongs to this function, which deletes it on failure; afterwards the world's list holds it.
    if (!zona || zona->Init(mundo, cabecera.filas, cabecera.columnas, cabecera.origenX,
                            cabecera.origenZ, BuscarDefUnidad(cabecera.definicion)) != 0 ||
        praderas.Insertar(zona, -1) != 0) {
        delete zona;
        return nullptr;
    }
    // The area is now the last element, so with three areas before it its index is 3.
    zona->PonerIndice(praderas.DarNumElementos() - 1);
    return zona;
}

// The grass's values for the visual meadow, its colour stored blue, red, green.
THierbaPradera LeerHierba(CFicheroEscenario* fichero) {
    THierbaPradera hierba;
    hierba.modelo = fichero->LeerEntero();
    hierba.alturaBase = fichero->LeerFloat();
    // Bytes 10, 20, 30 become colour {10, 30, 20}: the second and third change places.
    hierba.color[0] = fichero->LeerByte();
    hierba.color[2] = fichero->LeerByte();
    hierba.color[1] = fichero->LeerByte();
    return hierba;
}

// A grass cell of the area, also given to the visual meadow when there is one.
void LeerCelda(CFicheroEscenario* fichero, CZonaPradera* zona, IEscenarioVisual* escenario) {
    const int32_t x = fichero->LeerEntero();
    const int32_t z = fichero->LeerEntero();
    const THierbaPradera hierba = LeerHierba(fichero);
    // Map cell to area cell, in 64 bits because the file may hold extreme values. With origin 10
    // and 5 columns, x = 14 is column 4 and x = 15 is refused.
    const int64_t columna = int64_t{x} - zona->DarOrigenX();
    const int64_t fila = int64_t{z} - zona->DarOrigenZ();
    if (fichero->HaFallado() || columna < 0 || fila < 0 || columna >= zona->DarColumnas() ||
        fila >= zona->DarFilas()) {
        fichero->Fallar();
        return;
    }
    // MarcarCasilla takes the area's own row and column, in that order; the scenery and
    // PonerTerrenoCasilla take map x and z.
    zona->MarcarCasilla(static_cast<int>(fila), static_cast<int>(columna));
    if (escenario) {
        escenario->PonerHierbaPradera(x, z, hierba);
    }
    zona->PonerTerrenoCasilla(x, z, PRADERA);
}

void LeerZona(CFicheroEscenario* fichero, CMundo* mundo, IEscenarioVisual* escenario) {
    TCabeceraZona cabecera;
    LeerCabeceraZona(fichero, &cabecera);
    // Checked before CrearZona, so a bad header adds no area to the world.
    if (fichero->HaFallado() || !ZonaDentroDelMapa(cabecera, mundo->DarMapa())) {
        fichero->Fallar();
        return;
    }
    CZonaPradera* zona = CrearZona(mundo, escenario, cabecera);
    if (!zona) {
        fichero->Fallar();
        return;
    }
    // A bad cell ends the loop, but the area and the cells already marked stay in the world.
    for (int32_t i = 0; i < cabecera.celdas && !fichero->HaFallado(); i++) {
        LeerCelda(fichero, zona, escenario);
    }
}

}  // namespace

// The visual meadow loads the model from its own folder; a saved game stores the name as a
// text of one length byte.
bool EsModeloPraderaValido(const char* modelo) {
    return std::strlen(modelo) <= kLongitudMaximaTexto && !EsRutaAbsoluta(modelo) &&
           !plat::ClimbsOut(plat::ToSlashes(modelo));
}

void PrepararZonaPradera(CZonaPradera* zona, IEscenarioVisual* escenario) {
    zona->PonerAvisoFuego(DarAvisoFuegoTropas());
    if (escenario) {
        zona->PonerPresentacion(escenario->DarGestorEfectos(), escenario->DarPraderaVisual());
    }
}

int LeerFicheroPraderas(CFicheroEscenario* fichero, CMundo* mundo,
                        char modelo[kLongitudModeloPradera]) {
    // Emptied first, so a file that is not a meadow file leaves an empty name.
    modelo[0] = '\0';
    int32_t version = 0;
    if (!EsFicheroPraderas(fichero, &version)) {
        return 0;
    }
    if (version == kVersionConModelo) {
        LeerModelo(fichero, modelo);
    } else {
        std::strcpy(modelo, kModeloPraderaVersion2);
    }
    const int32_t zonas = fichero->LeerCuenta(kTamCabeceraZona);
    // One test covers both the model name and the area count.
    if (fichero->HaFallado()) {
        return ResultadoLectura(*fichero);
    }
    IEscenarioVisual* escenario = mundo->DarEscenarioVisual();
    if (escenario) {
        // Loaded before the areas, since their cells hand grass to this same scenery. An error
        // code is returned unchanged.
        const int resultado = escenario->CargarGraficosPraderas(modelo);
        if (resultado != 0) {
            return resultado;
        }
    }
    for (int32_t i = 0; i < zonas && !fichero->HaFallado(); i++) {
        LeerZona(fichero, mundo, escenario);
    }
    return ResultadoLectura(*fichero);
}
