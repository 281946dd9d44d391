// Arbitrary bytes read as a saved region planner, path manager or path object (the first byte
// picks which) over a small map with a gated fortress and a river: the load must neither crash
// nor trip a sanitizer. Whatever loads is then used as the game would use it (searches, way
// points) and written back.
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/Archivo.h"
#include "base/Fichero.h"
#include "map/Camino.h"
#include "map/Fortaleza.h"
#include "map/GestorCaminos.h"
#include "map/PlanificadorRegiones.h"
#include "structures/Puerta.h"
#include "tests/fuzz/MundoFuzz.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

using fuzz::Pasar;

constexpr int kAncho = 24;
constexpr int kAlto = 16;
constexpr TClaseMovimiento kClase{0x1080C1, 0x904, 0};
constexpr int kDuenyo = 1;
constexpr int kEnemigo = 2;
constexpr int kAvances = 8;

enum TTipoGuardado : uint8_t { GUARDADO_PLANIFICADOR, GUARDADO_GESTOR, GUARDADO_CAMINO, NUM_TIPOS };

uint32_t PalabraCelda(int x, int y) {
    if (x < 8) {
        return FLAG_INTERIOR_FORTALEZA;
    }
    if (x == 8) {
        return y == 8 ? FLAG_PUERTA : FLAG_NOPASABLE;
    }
    bool rio = (x == 16 || x == 17) && y > 5;
    return rio ? PonerTipoTerreno(0, AGUA_PROFUNDA) : 0u;
}

// The fortress of the owner fills the columns left of the wall at column 8, whose one gate
// stands at (8, 8); a river runs down columns 16 and 17, fordable in the lowest six rows.
void CrearMapa(CMundo* mundo) {
    CMapaLogico& mapa = mundo->DarMapa();
    for (int y = 0; y < kAlto; y++) {
        for (int x = 0; x < kAncho; x++) {
            uint32_t palabra = PalabraCelda(x, y);
            mapa.PonerCasilla(y, x, TCasillaLogica{{palabra, palabra}});
        }
    }
    CFortaleza* fortaleza = new CFortaleza;
    fortaleza->Init(&mapa, 0, CrearVector2D(0, 0), CrearVector2D(8, kAlto));
    fortaleza->duenyo = kDuenyo;
    if (mapa.DarFortalezas().Insertar(fortaleza, -1) != 0) {
        delete fortaleza;
        return;
    }
    CPuerta* puerta = new CPuerta;
    puerta->Init(mundo);
    puerta->PonerPosicion3D(CrearVector3(8.5f, 0.0f, 8.5f));
    puerta->PonerVida(100);
    puerta->PonerFortaleza(fortaleza);
    if (mapa.DarEstructuras().Insertar(puerta, -1) != 0) {
        delete puerta;
    }
}

void Avanzar(CCamino* camino) {
    CListaPuntosCamino puntos;
    bool ok = false;
    for (int i = 0; i < kAvances && camino->Avanzar(&puntos, &ok, nullptr); i++) {
    }
}

// The searches a loaded planner answers: across the gate, within range, and a length.
void Buscar(CPlanificadorRegiones* planificador) {
    CListaRegiones regiones;
    planificador->BuscarCaminoRegiones(TCasilla{20, 2}, TCasilla{3, 8}, &regiones, kEnemigo,
                                       &CPlanificadorRegiones::RelajarVecino);
    planificador->BuscarCaminoAlcance(CrearVector3(20.5f, 0.0f, 2.5f),
                                      CrearVector3(3.5f, 1.0f, 12.5f), &regiones, kDuenyo, 3.0f);
    planificador->DistanciaCamino(CrearVector2D(20.5f, 14.5f), CrearVector2D(10.5f, 14.5f),
                                  nullptr);
}

void Cargar(TTipoGuardado tipo, const std::string& entrada, const std::string& salida,
            CMundo* mundo) {
    CContextoSerializacion contexto;
    contexto.PonerMundo(mundo);
    if (tipo == GUARDADO_PLANIFICADOR) {
        CPlanificadorRegiones planificador;
        if (Pasar(entrada, false, &planificador, &contexto) == 0) {
            Buscar(&planificador);
            Pasar(salida, true, &planificador, &contexto);
        }
        return;
    }
    CGestorCaminos gestor;
    if (tipo == GUARDADO_GESTOR) {
        if (Pasar(entrada, false, &gestor, &contexto) == 0) {
            CCamino camino;
            if (gestor.PrepararCamino(&camino, CrearVector2D(20.5f, 2.5f),
                                      CrearVector2D(3.5f, 12.5f), kClase.mascaraCasilla,
                                      kClase.mascaraTerreno, kClase.variante, kDuenyo)) {
                Avanzar(&camino);
            }
            Pasar(salida, true, &gestor, &contexto);
        }
        return;
    }
    if (gestor.Init(&mundo->DarMapa()) != 0) {
        return;
    }
    CCamino camino;
    camino.PonerGestor(&gestor);
    if (Pasar(entrada, false, &camino, &contexto) == 0) {
        Pasar(salida, true, &camino, &contexto);
        Avanzar(&camino);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    if (tamano == 0) {
        return 0;
    }
    auto tipo = static_cast<TTipoGuardado>(datos[0] % NUM_TIPOS);
    fuzz::ConFicheros("planificador.sav", datos + 1, tamano - 1, [&](const auto& entrada,
                                                                     const auto& salida) {
        CMundo mundo;
        if (fuzz::IniciarMundo(&mundo, kAncho, kAlto)) {
            CrearMapa(&mundo);
            Cargar(tipo, entrada, salida, &mundo);
        }
    });
    return 0;
}
