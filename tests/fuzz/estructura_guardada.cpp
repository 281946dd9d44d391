// Arbitrary bytes read as a structure's block of a saved game: the first byte picks the class
// code (0 to 10), the rest is the structure's own record. The load must neither crash nor trip a
// sanitizer, whatever the block holds, and a structure that loads is saved back and released,
// giving the map its cells again. The world is a 32 x 32 map with the definitions the seeds name.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/Texto.h"
#include "defs/DefEstructura.h"
#include "defs/DefModelo.h"
#include "defs/DefVisual.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "map/MapaLogico.h"
#include "structures/Estructura.h"
#include "structures/FabricaEstructuras.h"
#include "tests/fuzz/FicheroTemporal.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace fuzz_estructura {

constexpr int kLadoMapa = 32;

// "CASA": a 2 x 2 stamped square of visual "casa" (normal, ruins, collapse, one damage stage),
// whose model plays a collapse of 500.
inline void PrepararDefiniciones() {
    if (ReiniciarDefiniciones() != 0) {
        return;
    }
    auto* modelo = CrearDefinicion<TDefModelo>();
    std::strcpy(modelo->nombre, "casa");
    (void)modelo->animaciones.Init(0, kPasoVectorDinamico);
    (void)modelo->objetos.Init(0, kPasoVectorDinamico);
    TAnimacionDefModelo derrumbe;
    std::strcpy(derrumbe.nombre, "DESTRUIR");
    derrumbe.duracion = 500;
    (void)modelo->animaciones.Insertar(derrumbe, -1);
    DarListaDefModelos()->Anyadir(modelo);

    auto* definicion = CrearDefinicion<TDefEstructura>();
    (void)definicion->PonerValoresPorDefecto();
    std::strcpy(definicion->nombre, "CASA");
    std::strcpy(definicion->representacion, "casa");
    definicion->tipo = InternarNombre("ATACABLE");
    definicion->vida = 100;
    definicion->flags = FLAG_ESQUIVABLE_ESTRUCTURA;
    definicion->anchoRodeo = 1.5f;
    for (TPuntoSuperficie p : {TPuntoSuperficie{-1, 0, -1}, TPuntoSuperficie{1, 0, -1},
                               TPuntoSuperficie{1, 0, 1}, TPuntoSuperficie{-1, 0, 1}}) {
        (void)definicion->puntosSuperficie.Insertar(p, -1);
    }
    definicion->CalcularSuperficie();
    if (definicion->casillas.Init(2, 2) == 0 && definicion->terrenos.Init(2, 2) == 0) {
        for (int i = 0; i < 2; i++) {
            for (int j = 0; j < 2; j++) {
                definicion->casillas[i][j] = true;
                definicion->terrenos[i][j] = FLAG_NOPASABLE;
            }
        }
    }
    DarListaDefEstructuras()->Anyadir(definicion);

    auto* visual = CrearDefinicion<TDefVisual>();
    std::strcpy(visual->nombre, "casa");
    std::strcpy(visual->roto.geometria, "ruinas");
    std::strcpy(visual->destruido.objeto, "casa");
    std::strcpy(visual->destruido.geometria, "derrumbe");
    for (CVectorGeometrias* lista : {&visual->normal, &visual->destruccion}) {
        auto* geometria = CrearDefinicion<TGeometriaVisual>();
        std::strcpy(geometria->objeto, "casa");
        std::strcpy(geometria->geometria, lista == &visual->normal ? "entera" : "grietas");
        if (lista->Init(0, kPasoVectorDinamico) != 0 || lista->Insertar(geometria, -1) != 0) {
            DestruirDefinicion(geometria);
        }
    }
    DarListaDefVisuales()->Anyadir(visual);
}

// A world of open ground; 0 on success.
inline int PrepararMundo(CMundo* mundo) {
    if (mundo->Reiniciar() != 0 || mundo->DarMapa().Init(mundo, kLadoMapa, kLadoMapa) != 0) {
        return 1;
    }
    const uint32_t suelo = FLAG_PLANO;
    for (int z = 0; z < kLadoMapa; z++) {
        for (int x = 0; x < kLadoMapa; x++) {
            mundo->DarMapa().PonerCasilla(z, x, TCasillaLogica{{suelo, suelo}});
        }
    }
    return 0;
}

}  // namespace fuzz_estructura

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    if (tamano < 1) {
        return 0;
    }
    fuzz::ConFicheros("estructura.sav", datos + 1, tamano - 1, [&](const auto& entrada,
                                                                   const auto& salida) {
        fuzz_estructura::PrepararDefiniciones();
        {
            CMundo mundo;
            CEstructura* estructura = CrearEstructuraPorTipo(datos[0] % 11);
            if (estructura && fuzz_estructura::PrepararMundo(&mundo) == 0) {
                CContextoSerializacion contexto;
                contexto.PonerMundo(&mundo);
                if (fuzz::Pasar(entrada, false, estructura, &contexto) == 0) {
                    fuzz::Pasar(salida, true, estructura, &contexto);
                }
            }
            delete estructura;
            mundo.Descargar();
        }
        LiberarDefiniciones();
    });
    return 0;
}
