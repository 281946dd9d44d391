#pragma once
// Argument values of a call to a built-in, made on the spot, and the value of its result checked
// against the type the built-in gives. A fixture derives from it so that its tests name them
// plainly.
#include <gtest/gtest.h>

#include "script/ValorScript.h"

namespace prueba {

struct CValoresScript {
    static CValorScript Texto(const char* texto) {
        CValorScript valor;
        valor.PonerTexto(texto);
        return valor;
    }
    static CValorScript Real(float real) {
        CValorScript valor;
        valor.PonerFloat(real);
        return valor;
    }
    static CValorScript Logico(bool logico) {
        CValorScript valor;
        valor.PonerBool(logico);
        return valor;
    }
    static CValorScript Handle(CHandle* handle) {
        CValorScript valor;
        valor.PonerHandle(handle);
        return valor;
    }

    // The result of the built-in named `nombre`.
    static bool ResultadoBool(const CValorScript& valor, const char* nombre = "") {
        EXPECT_EQ(valor.DarTipo(), SCRIPT_BOOL) << nombre;
        return valor.DarBool();
    }
    static float ResultadoFloat(const CValorScript& valor, const char* nombre = "") {
        EXPECT_EQ(valor.DarTipo(), SCRIPT_FLOAT) << nombre;
        return valor.DarFloat();
    }
    static CHandle* ResultadoHandle(const CValorScript& valor, const char* nombre = "") {
        EXPECT_EQ(valor.DarTipo(), SCRIPT_HANDLE) << nombre;
        return valor.DarHandle();
    }
};

}  // namespace prueba
