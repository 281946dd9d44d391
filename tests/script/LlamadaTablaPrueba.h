#pragma once
// Calls a game built-in by its name through the registration table, as a script's declaration
// binds it; a name outside the table or an unbound row fails the test.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "script/EntornoScriptJuego.h"
#include "script/TablaFuncionesScript.h"
#include "script/ValorScript.h"

namespace prueba {

inline CValorScript LlamarPorTabla(CEntornoScriptJuego& entorno, const char* nombre,
                                   std::vector<CValorScript> argumentos) {
    CValorScript resultado;
    resultado.PonerVoid();
    const TFilaFuncionScript* filas = DarTablaFuncionesScript();
    for (int i = 0; i < kNumFuncionesJuego; ++i) {
        if (std::strcmp(filas[i].nombre, nombre) == 0) {
            EXPECT_NE(filas[i].nativa, nullptr) << nombre;
            if (filas[i].nativa) {
                EXPECT_EQ((entorno.*(filas[i].nativa))(&resultado, argumentos.data(),
                                                        int(argumentos.size())),
                          0);
            }
            return resultado;
        }
    }
    ADD_FAILURE() << nombre << " is not in the table";
    return resultado;
}

}  // namespace prueba
