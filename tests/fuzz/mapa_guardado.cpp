// Arbitrary bytes read as the logic map's block of a saved game: the load must neither crash nor
// trip a sanitizer, whatever the block holds. The world is the one a mission's scenario leaves: a
// 30 x 30 map with one fortress whose wall section 31 runs along its top. A block that loads is
// written back, so that whatever a load accepts can also be saved.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "base/Archivo.h"
#include "base/Fichero.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

std::string RutaTemporal(const char* nombre) {
    return "/tmp/varnholt_fuzz_" + std::to_string(::getpid()) + "_" + nombre;
}

void EscribirTemporal(const std::string& ruta, const uint8_t* datos, size_t tamano) {
    FILE* f = std::fopen(ruta.c_str(), "wb");
    if (f) {
        std::fwrite(datos, 1, tamano, f);
        std::fclose(f);
    }
}

int Pasar(const std::string& ruta, bool escribir, CMapaLogico* mapa,
          CContextoSerializacion* contexto) {
    CArchivoFichero archivo;
    archivo.Abrir();
    archivo.PonerFichero(
        AbrirFichero(ruta.c_str(), escribir ? FICHERO_ESCRITURA_BINARIA : FICHERO_LECTURA_BINARIA));
    archivo.PonerEscribiendo(escribir);
    int resultado = mapa->Serializar(&archivo, contexto);
    archivo.Cerrar();
    return resultado;
}

// The fortress of the scenario, with its one section.
void CrearFortaleza(CMapaLogico* mapa) {
    for (int x = 2; x < 10; x++) {
        uint32_t muro = PonerTipoTerreno(0, MURALLA);
        mapa->PonerCasilla(2, x, TCasillaLogica{{muro, muro}});
    }
    auto* fortaleza = new CFortaleza;
    fortaleza->Init(mapa, 0, CrearVector2D(2, 2), CrearVector2D(10, 9));
    if (mapa->DarFortalezas().Insertar(fortaleza, -1) != 0) {
        delete fortaleza;
        return;
    }
    auto* muralla = new CMuralla;
    muralla->id = 31;
    muralla->esquinas[0] = CrearVector3(2, 2, 2);
    muralla->esquinas[1] = CrearVector3(10, 2, 2);
    muralla->esquinas[2] = CrearVector3(10, 2, 3);
    muralla->esquinas[3] = CrearVector3(2, 2, 3);
    if (fortaleza->AnyadirMuralla(muralla) != 0) {
        delete muralla;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const std::string entrada = RutaTemporal("mapa.sav");
    const std::string salida = RutaTemporal("mapa_otra_vez.sav");
    EscribirTemporal(entrada, datos, tamano);
    {
        CMundo mundo;
        CMapaLogico& mapa = mundo.DarMapa();
        if (mundo.Reiniciar() == 0 && mapa.Init(&mundo, 30, 30) == 0) {
            CrearFortaleza(&mapa);
            CContextoSerializacion contexto;
            contexto.PonerMundo(&mundo);
            if (Pasar(entrada, false, &mapa, &contexto) == 0) {
                Pasar(salida, true, &mapa, &contexto);
            }
        }
    }
    std::remove(entrada.c_str());
    std::remove(salida.c_str());
    return 0;
}
