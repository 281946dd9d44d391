#pragma once
// The half-resolution table of a benchmark world's map, which a world builds only when it loads a
// scenario: the AI's cell areas (influence, reach search) work on it.
#include <filesystem>
#include <string>

#include "Banco.h"
#include "base/Archivo.h"
#include "base/Fichero.h"
#include "map/MapaLogicoReducido.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

// The world gets the half-resolution table a scenario load makes, through the saved block that
// carries one (a world builds its own only when it loads a scenario). False when it fails.
inline bool DarMapaReducidoBanco(CMundo* mundo) {
    CCarpetaBanco carpeta("mapa_reducido", false);
    const std::string ruta = (carpeta.raiz / "mapa_reducido.sav").string();
    std::filesystem::create_directories(carpeta.raiz);
    CMapaLogicoReducido reducido;
    CContextoSerializacion contexto;
    contexto.PonerMundo(mundo);
    const auto pasar = [&](bool escribir) {
        CArchivoFichero archivo;
        archivo.Abrir();
        archivo.PonerFichero(AbrirFichero(
            ruta.c_str(), escribir ? FICHERO_ESCRITURA_BINARIA : FICHERO_LECTURA_BINARIA));
        archivo.PonerEscribiendo(escribir);
        bool presente = true;
        const int resultado =
            escribir ? (archivo.SerializarBool(&presente) != 0
                            ? 1
                            : reducido.Serializar(&archivo, &contexto))
                     : mundo->SerializarMapaReducido(&archivo, &contexto);
        archivo.Cerrar();
        return resultado == 0;
    };
    return reducido.Init(&mundo->DarMapa()) == 0 && pasar(true) && pasar(false) &&
           mundo->DarMapaReducido() != nullptr;
}
