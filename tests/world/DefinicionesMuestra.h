#pragma once
// The sample data tree's definitions, loaded in the order the game mode loads them, for tests
// that build a mission of the data tree; the registry is emptied again when the object goes.
#include <string>

#include <gtest/gtest.h>

#include "base/SistemaFicheros.h"
#include "defs/DefFormacion.h"
#include "defs/Definiciones.h"
#include "defs/FicheroDefiniciones.h"

class CDefinicionesMuestra {
public:
    // Reads from the data tree whatever data root is set, and leaves that root set.
    CDefinicionesMuestra() {
        const char* raiz = DarRaizDatos();
        const std::string anterior = raiz ? raiz : "";
        EXPECT_EQ(ReiniciarDefiniciones(), 0);
        PonerRaizDatos(VARNHOLT_DATA);
        for (const char* fichero : kFicheros) {
            const bool formaciones = std::string(fichero) == kFormaciones;
            EXPECT_EQ(formaciones ? CargarFormaciones(fichero) : CargarFicheroDefiniciones(fichero),
                      0)
                << fichero;
        }
        CalcularRangoPotenciaUnidades();
        PonerRaizDatos(anterior.c_str());
    }
    ~CDefinicionesMuestra() {
        LiberarDefiniciones();
        LiberarFormaciones();
    }
    CDefinicionesMuestra(const CDefinicionesMuestra&) = delete;
    CDefinicionesMuestra& operator=(const CDefinicionesMuestra&) = delete;

private:
    // The formations go through their own loader.
    static constexpr const char* kFormaciones = "Def\\Formaciones.dat";
    static constexpr const char* kFicheros[] = {
        "Def\\DefArmas.dat",       kFormaciones,           "Def\\DefVisuales.dat",
        "Def\\DefUnidades.dat",    "Def\\DefRazas.dat",    "Def\\DefCritters.dat",
        "Def\\DefEstructuras.dat", "Def\\DefPueblos.dat",  "Def\\DefHabilidades.dat",
        "Def\\DefProyectiles.dat", "Def\\ConfigTerrenos.dat",
    };
};
