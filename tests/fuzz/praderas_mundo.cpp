// Arbitrary bytes read as the world's meadow block followed by its reduced-map block, as a saved
// game holds them: the load must neither crash nor trip a sanitizer. A pair that loads is ticked,
// drawn and saved; that save must load into a fresh world and give the same bytes again. The
// world is a 20 x 20 map with one civilization and the grass definition "PRADERA".
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/Archivo.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "map/MapaLogicoReducido.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/fuzz/MundoFuzz.h"
#include "tests/map/ContextoGrabador.h"
#include "troops/Civilizacion.h"
#include "world/Mundo.h"

namespace {

constexpr int kLado = 20;

// A world the blocks load into, with its local civilization. False when it cannot be made.
bool PrepararMundo(CMundo* mundo) {
    if (!fuzz::IniciarMundo(mundo, kLado, kLado)) {
        return false;
    }
    auto* civilizacion = new CCivilizacion;
    civilizacion->PonerJugador(1);
    civilizacion->PonerLocal(true);
    if (!mundo->AnyadirCivilizacion(civilizacion)) {
        delete civilizacion;
        return false;
    }
    return true;
}

// Both blocks in their order over the file, a save when escribir, else a load.
int PasarBloques(const std::string& ruta, bool escribir, CMundo* mundo) {
    CContextoSerializacion contexto;
    contexto.PonerMundo(mundo);
    return prueba::Pasar(ruta, escribir, [&](CArchivo* archivo) {
        return mundo->SerializarPraderas(archivo, &contexto) != 0
                   ? 1
                   : mundo->SerializarMapaReducido(archivo, &contexto);
    });
}

// What a game does with what it loaded: world ticks and frames, the summary's debug view.
void Jugar(CMundo* mundo) {
    for (int i = 0; i < 3; i++) {
        mundo->Actualizar();
        mundo->ActualizarInterpolado(0.5f, 1.0f);
    }
    if (const CMapaLogicoReducido* reducido = mundo->DarMapaReducido()) {
        CContextoGrabador contexto;
        reducido->Dibujar(&contexto);
    }
}

void Comprobar(const std::string& entrada) {
    const std::string salida = entrada + ".otra";
    const std::string otraVez = entrada + ".tercera";
    {
        CMundo cargado;
        if (PrepararMundo(&cargado) && PasarBloques(entrada, false, &cargado) == 0) {
            Jugar(&cargado);
            fuzz::Exigir(PasarBloques(salida, true, &cargado) == 0,
                         "blocks that loaded do not save");
            CMundo otro;
            fuzz::Exigir(PrepararMundo(&otro) && PasarBloques(salida, false, &otro) == 0,
                         "the save of loaded blocks does not load");
            fuzz::Exigir(PasarBloques(otraVez, true, &otro) == 0 &&
                             prueba::Leer(salida) == prueba::Leer(otraVez),
                         "loaded blocks changed through a save and a load");
        }
    }
    std::remove(salida.c_str());
    std::remove(otraVez.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const std::string entrada = fuzz::EscribirTemporal("praderas_mundo.sav", datos, tamano);
    if (entrada.empty()) {
        return 0;
    }
    if (ReiniciarDefiniciones() == 0) {
        TDefUnidad* definicion = CrearDefinicion<TDefUnidad>();
        std::strcpy(definicion->tipo, "PRADERA");
        definicion->vida = 500;
        DarListaDefUnidades()->Anyadir(definicion);
        Comprobar(entrada);
    }
    LiberarDefiniciones();
    std::remove(entrada.c_str());
    return 0;
}
