#pragma once
// The benchmarks that play the sample mission: a data root of their own with the generated
// scenario and the mission's files copied from the sample tree, and the sample definitions.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "../tools/EscenarioMuestra.h"
#include "Banco.h"
#include "base/GestorMemoria.h"
#include "base/SistemaFicheros.h"
#include "combat/ComportamientoTropa.h"
#include "defs/DefFormacion.h"
#include "defs/Definiciones.h"
#include "defs/FicheroDefiniciones.h"
#include "tests/CarpetasPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace banco {

inline constexpr const char* kMisionMuestra = "Misiones\\Romanos\\Romanos01.MSS";

// The generated scenario and what the mission reads besides it; false when it cannot be made.
inline bool PrepararRaizMisionMuestra(const std::string& raiz) {
    // What the mission reads from the data tree besides the generated scenario.
    constexpr const char* kFicherosMision[] = {
        "Misiones/Romanos/Romanos01.MSS",
        "Misiones/Romanos/Romanos01.scr",
        "Def/Funciones.h",
        "Def/DefAgrupamientos.dat",
        // A saved game's AI data reads the troop types and combat parameter sets again.
        "Def/defTipoTropas.dat",
        "Def/ParamsCombate.dat",
    };
    std::filesystem::create_directories(raiz);
    std::string error;
    if (!escenario_muestra::GenerarEscenarioMuestra(raiz, error)) {
        return false;
    }
    std::error_code codigo;
    for (const char* fichero : kFicherosMision) {
        const std::filesystem::path destino = std::filesystem::path(raiz) / fichero;
        std::filesystem::create_directories(destino.parent_path(), codigo);
        std::filesystem::copy_file(std::filesystem::path(VARNHOLT_DATA) / fichero, destino,
                                   std::filesystem::copy_options::overwrite_existing, codigo);
        if (codigo) {
            return false;
        }
    }
    return true;
}

// The sample tree's definitions, read as the game reads them (the data root is left at the sample
// tree).
inline bool CargarDefinicionesMuestra() {
    PonerRaizDatos(VARNHOLT_DATA);
    return CargarDefinicionesJuego() == 0;
}

// Every side sees through its own map from now on: a map for each civilization, and the vision of
// the troops already on the field handed to them again, as the start of play does. Without that
// second step no side sees a troop made before its map, and no attack outlives its first step.
inline void VerPorMapasBanco(CMundo& mundo) {
    mundo.CrearMapasVisibilidad(true, mundo.DarCivilizaciones().DarNumElementos());
    mundo.ReiniciarVisibilidad(true, false);
}

// The troop of that name in the civilization of that name; null when either is missing.
inline CTropa* BuscarTropaMision(CMundo& mundo, const char* civilizacion, const char* nombre) {
    CCivilizacion* civ = mundo.BuscarObjetoPorNombre(civilizacion);
    for (auto* nodo = civ ? civ->DarTropas().DarCabeza() : nullptr; nodo; nodo = nodo->siguiente) {
        if (std::strcmp(nodo->elemento->DarNombre(), nombre) == 0) {
            return nodo->elemento;
        }
    }
    return nullptr;
}

// The troop is ordered against the other; false when either is missing or the troop ignores the
// order, as an unarmed one does: a benchmark of troops that cannot fight measures an idle world.
inline bool OrdenarAtaqueBanco(CTropa* tropa, const CTropa* rival) {
    CComportamientoTropa* comportamiento = tropa ? tropa->DarComportamiento() : nullptr;
    if (!comportamiento || !rival || !tropa->DarArma()) {
        return false;
    }
    comportamiento->Atacar(rival->DarHandle(), false);
    return comportamiento->TieneObjetivo();
}

// The sample mission loaded and started in a data root of the benchmark's own (named after it),
// freed with everything it loaded at the end. A derived fixture adds its own steps to listo.
class CMisionMuestraBanco {
public:
    explicit CMisionMuestraBanco(const char* nombre)
        : raiz((std::filesystem::temp_directory_path() /
                ("varnholt_bench_" + std::string(nombre) + "_" + std::to_string(getpid())))
                   .string()) {
        listo = DarGestorMemoria().Init(true) == 0 && PrepararRaizMisionMuestra(raiz) &&
                CargarDefinicionesMuestra();
        PonerRaizDatos(raiz.c_str());
        mundo = std::make_unique<CMundo>();
        listo = listo && mundo->CargarMision(kMisionMuestra, nullptr) == 0 &&
                mundo->Iniciar() == 0;
    }
    virtual ~CMisionMuestraBanco() {
        mundo->Cerrar();
        mundo.reset();
        LiberarDefiniciones();
        LiberarFormaciones();
        std::error_code codigo;
        std::filesystem::remove_all(raiz, codigo);
        DarGestorMemoria().End();
    }
    CMisionMuestraBanco(const CMisionMuestraBanco&) = delete;
    CMisionMuestraBanco& operator=(const CMisionMuestraBanco&) = delete;

    CMundo& Mundo() { return *mundo; }
    // Skips the benchmark with the error when the fixture could not be made.
    bool Listo(benchmark::State& state, const char* error) const {
        return ListoBanco(state, listo, error);
    }

protected:
    std::string raiz;
    bool listo = false;
    std::unique_ptr<CMundo> mundo;
};

}  // namespace banco
