#pragma once
// The weapons, formations and unit types of a fixture data root, read as the game reads its own.
// The root is set while the object lives; when it goes, the registry is emptied and the root
// before it comes back.
#include <string>

#include <gtest/gtest.h>

#include "base/SistemaFicheros.h"
#include "defs/DefFormacion.h"
#include "defs/Definiciones.h"
#include "defs/FicheroDefiniciones.h"
#include "tests/CarpetasPrueba.h"

class CDefinicionesFijadas {
public:
    // The folder under the test fixtures.
    explicit CDefinicionesFijadas(const char* carpeta) {
        const char* anterior = DarRaizDatos();
        raizAnterior = anterior ? anterior : "";
        PonerRaizDatos((std::string(VARNHOLT_FIXTURES) + "/" + carpeta).c_str());
        listas = ReiniciarDefiniciones() == 0 &&
                 CargarFicheroDefiniciones("Def\\Armas.dat") == 0 &&
                 CargarFormaciones("Def\\Formaciones.dat") == 0 &&
                 CargarFicheroDefiniciones("Def\\Unidades.dat") == 0;
    }
    ~CDefinicionesFijadas() {
        LiberarDefiniciones();
        LiberarFormaciones();
        PonerRaizDatos(raizAnterior.c_str());
    }
    CDefinicionesFijadas(const CDefinicionesFijadas&) = delete;
    CDefinicionesFijadas& operator=(const CDefinicionesFijadas&) = delete;

    // Every file read without an error.
    bool Listas() const { return listas; }

private:
    std::string raizAnterior;
    bool listas = false;
};
