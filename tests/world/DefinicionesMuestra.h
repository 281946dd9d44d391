#pragma once
// The sample data tree's definitions, loaded in the order the game mode loads them, for tests
// that build a mission of the data tree; the registry is emptied again when the object goes.
#include <string>

#include <gtest/gtest.h>

#include "base/SistemaFicheros.h"
#include "defs/DefFormacion.h"
#include "defs/Definiciones.h"
#include "defs/FicheroDefiniciones.h"
#include "tests/CarpetasPrueba.h"

class CDefinicionesMuestra {
public:
    // Reads from the data tree whatever data root is set, and leaves that root set.
    CDefinicionesMuestra() {
        const char* raiz = DarRaizDatos();
        const std::string anterior = raiz ? raiz : "";
        PonerRaizDatos(VARNHOLT_DATA);
        const TFicheroDefiniciones* fallido = nullptr;
        EXPECT_EQ(CargarDefinicionesJuego(&fallido), 0) << (fallido ? fallido->fichero : "");
        PonerRaizDatos(anterior.c_str());
    }
    ~CDefinicionesMuestra() {
        LiberarDefiniciones();
        LiberarFormaciones();
    }
    CDefinicionesMuestra(const CDefinicionesMuestra&) = delete;
    CDefinicionesMuestra& operator=(const CDefinicionesMuestra&) = delete;
};
