#pragma once
// What the tests of the computer players' built-ins share: the sample mission in play (Romanos
// against Barbaros, a village "Aldea", a bridge "PuenteNorte", the routes "RondaVado" and
// "RefuerzosCastro", the groups "Defensores" and "Vigias"), a game environment on it, calls
// through the registration table with argument values made on the spot, and script strategies
// given to a side.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/objectives/CreacionObjetivos.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/Estrategia.h"
#include "ai/strategies/EstrategiaEscaramuza.h"
#include "script/EntornoScriptJuego.h"
#include "script/HandleMundo.h"
#include "tests/script/EntornoScriptPrueba.h"
#include "tests/script/LlamadaTablaPrueba.h"
#include "tests/script/ValoresScriptPrueba.h"
#include "tests/world/PruebaMisionMuestra.h"
#include "world/Mundo.h"

class FuncionesIAPrueba : public PruebaMisionMuestra, protected prueba::CValoresScript {
protected:
    explicit FuncionesIAPrueba(const char* prefijo) : PruebaMisionMuestra(prefijo) {}

    void SetUp() override {
        PruebaMisionMuestra::SetUp();
        ASSERT_EQ(entorno.Init(&mundo), 0);
        romanos = mundo.BuscarObjetoPorNombre("Romanos");
        barbaros = mundo.BuscarObjetoPorNombre("Barbaros");
        ASSERT_NE(romanos, nullptr);
        ASSERT_NE(barbaros, nullptr);
    }
    void TearDown() override {
        entorno.End();
        PruebaMisionMuestra::TearDown();
    }

    CValorScript Llamar(const char* nombre, std::vector<CValorScript> argumentos = {}) {
        return prueba::LlamarPorTabla(entorno, nombre, std::move(argumentos));
    }
    bool LlamarBool(const char* nombre, std::vector<CValorScript> argumentos) {
        return ResultadoBool(Llamar(nombre, std::move(argumentos)), nombre);
    }
    float LlamarFloat(const char* nombre, std::vector<CValorScript> argumentos) {
        return ResultadoFloat(Llamar(nombre, std::move(argumentos)), nombre);
    }
    CHandle* LlamarHandle(const char* nombre, std::vector<CValorScript> argumentos) {
        return ResultadoHandle(Llamar(nombre, std::move(argumentos)), nombre);
    }

    // The side's handle, as DarCivilizacion gives it.
    CHandle* HandleCiv(const char* nombre) {
        return LlamarHandle("DarCivilizacion", {Texto(nombre)});
    }
    // A new script strategy given to the side and started (none: to nobody, not started).
    CHandle* NuevaEstrategia(const char* civilizacion = "Barbaros") {
        CHandle* handle = LlamarHandle("CrearEstrategiaScript", {});
        EXPECT_NE(handle, nullptr);
        if (civilizacion) {
            EXPECT_TRUE(
                LlamarBool("AsignarEstrategia", {Handle(HandleCiv(civilizacion)), Handle(handle)}));
            Llamar("StartEstrategia", {Handle(handle)});
        }
        return handle;
    }
    static CEstrategia* Estrategia(CHandle* handle) {
        return static_cast<CHandleTrgEstrategia*>(handle)->DarEstrategia();
    }
    static CObjetivo* Objetivo(CHandle* handle) {
        return static_cast<CHandleTrgObjetivo*>(handle)->DarObjetivo();
    }
    CEnte* Ente(const char* nombre) {
        CMundo::TNodoEnte* nodo = mundo.DarNombresEntes().BuscarElemento(nombre);
        return nodo ? nodo->elemento : nullptr;
    }
    CTropa* Tropa(const char* nombre) {
        CEnte* ente = Ente(nombre);
        return ente && ente->DarTipo() == TIPO_TROPA ? static_cast<CTropa*>(ente) : nullptr;
    }
    std::vector<std::string> Diagnosticos() {
        std::vector<std::string> lineas;
        lineas.swap(salida.lineas);
        return lineas;
    }

    prueba::CSalidaGrabada salida;
    CEntornoScriptJuego entorno;
    CCivilizacion* romanos = nullptr;
    CCivilizacion* barbaros = nullptr;
};
