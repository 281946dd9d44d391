#pragma once
// What the tests of the world built-ins share: a world with faked services and
// two civilizations, "Romanos" (index 0) and "Galos" (index 1), a game
// environment on it, the script's recorded output, and calls of a built-in with
// argument values made on the spot.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "script/EntornoScriptJuego.h"
#include "script/Handle.h"
#include "script/TablaFuncionesScript.h"
#include "tests/script/EntornoScriptPrueba.h"
#include "tests/script/ValoresScriptPrueba.h"
#include "tests/world/MundoPrueba.h"

class FuncionesMundoPrueba : public MundoPrueba, public prueba::CValoresScript {
public:
    using MundoPrueba::mundo;
    using MundoPrueba::NuevaCivilizacion;
    using MundoPrueba::NuevaTropa;

    void SetUp() override {
        MundoPrueba::SetUp();
        ASSERT_EQ(entorno.Init(&mundo), 0);
        romanos = NuevaCivilizacionIniciada(0, "Romanos", true);
        galos = NuevaCivilizacionIniciada(1, "Galos");
    }
    // A civilization of the world with its restrictions and maps made.
    CCivilizacion* NuevaCivilizacionIniciada(int32_t indice, const char* nombre,
                                             bool local = false) {
        auto* civilizacion = new CCivilizacion;
        EXPECT_EQ(civilizacion->Init(&mundo), 0);
        civilizacion->PonerIndice(indice);
        civilizacion->PonerNombre(nombre);
        civilizacion->PonerLocal(local);
        civilizacion->PonerJugador(indice);
        EXPECT_TRUE(mundo.AnyadirCivilizacion(civilizacion));
        return civilizacion;
    }

    // Calls the built-in; a result it leaves alone keeps the void tag.
    CValorScript Llamar(TFuncionJuego funcion, std::vector<CValorScript> argumentos = {}) {
        CValorScript resultado;
        resultado.PonerVoid();
        EXPECT_EQ(funcion(entorno, &resultado, argumentos.data(), int(argumentos.size())), 0);
        return resultado;
    }
    bool LlamarBool(TFuncionJuego funcion, std::vector<CValorScript> argumentos = {}) {
        return ResultadoBool(Llamar(funcion, std::move(argumentos)));
    }
    float LlamarFloat(TFuncionJuego funcion, std::vector<CValorScript> argumentos = {}) {
        return ResultadoFloat(Llamar(funcion, std::move(argumentos)));
    }
    // A registered handle of the environment.
    template <class T, class... Args>
    T* NuevoHandle(Args... argumentos) {
        T* handle = new T;
        EXPECT_EQ(handle->Init(argumentos...), 0);
        entorno.RegistrarHandle(handle);
        return handle;
    }
    // The diagnostics written since the last call.
    std::vector<std::string> Diagnosticos() {
        std::vector<std::string> lineas;
        lineas.swap(salida.lineas);
        return lineas;
    }
    // A case of a table of calls: the call's result in printed form, and the diagnostics it
    // writes.
    template <class F>
    struct TCasoLlamada {
        const char* caso;
        std::function<std::string(F&)> llamada;
        std::string esperado;
        std::vector<std::string> diagnosticos;
    };
    // F comes from the cases: the test body is a class derived from it.
    template <class F>
    void Comprobar(std::type_identity_t<F>& prueba, const TCasoLlamada<F>& caso) {
        SCOPED_TRACE(caso.caso);
        EXPECT_EQ(caso.llamada(prueba), caso.esperado);
        EXPECT_EQ(Diagnosticos(), caso.diagnosticos);
    }
    static std::string Bool(bool valor) { return valor ? "TRUE" : "FALSE"; }

    prueba::CSalidaGrabada salida;
    CEntornoScriptJuego entorno;
    CCivilizacion* romanos = nullptr;
    CCivilizacion* galos = nullptr;
};
