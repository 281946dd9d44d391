#pragma once
// A walled fortress of Germania in the AI group tests' world: a wall front along x at z 30 to 32,
// facing +z so that its outer side (the attackers' side) lies at z 30, made of a plain section
// from x 20 to 30, a gate section from 30 to 33 with Germania's gate at (31.5, 31), and a plain
// section from 33 to 44; each plain section has one walkway joint along z 31. The tests place
// Roma's assault troops south of it.
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "defs/LecturaDefiniciones.h"
#include "defs/TiposTropa.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "structures/Estructura.h"
#include "structures/Puerta.h"
#include "structures/Tejado.h"
#include "tests/ai/BatallonPrueba.h"
#include "tests/movement/MurallaPrueba.h"

class FortalezaPrueba : public BatallonPrueba {
protected:
    static constexpr int32_t kIdMuroOeste = 1;
    static constexpr int32_t kIdPuerta = 2;
    static constexpr int32_t kIdMuroEste = 3;
    static constexpr float kZFrente = 30.0f;
    static constexpr float kZUnion = 31.0f;
    static constexpr float kPi = 3.14159265f;

    void SetUp() override {
        BatallonPrueba::SetUp();
        fortaleza = new CFortaleza;
        fortaleza->Init(&mundo.DarMapa(), 0, CrearVector2D(18, 30), CrearVector2D(46, 50));
        ASSERT_EQ(mundo.DarMapa().DarFortalezas().Insertar(fortaleza, -1), 0);
        fortaleza->duenyo = IndiceCivilizacion(germania);
        muroOeste = Seccion(kIdMuroOeste, 20, 30, MURALLA_NORMAL);
        seccionPuerta = Seccion(kIdPuerta, 30, 33, MURALLA_PUERTA);
        muroEste = Seccion(kIdMuroEste, 33, 44, MURALLA_NORMAL);
    }

    // The index of the civilization in the world's array, the fortress's owner reference.
    int32_t IndiceCivilizacion(const CCivilizacion* civilizacion) {
        CVectorDinamico<CCivilizacion*>& civilizaciones = mundo.DarCivilizaciones();
        for (int32_t i = 0; i < civilizaciones.DarNumElementos(); i++) {
            if (civilizaciones[i] == civilizacion) {
                return i;
            }
        }
        return -1;
    }

    // A section of the front from x0 to x1; a plain one gets its joint along z 31.
    CMuralla* Seccion(int32_t id, float x0, float x1, int32_t tipo) {
        CMuralla* muralla = prueba::SeccionMuralla(fortaleza, &mundo.DarMapa(), id, x0, kZFrente,
                                                   x1, kZFrente + 2.0f, tipo);
        muralla->orientacion = tipo == MURALLA_PUERTA ? 0.0f : kPi / 2.0f;
        if (tipo != MURALLA_PUERTA) {
            prueba::UnionMuralla(muralla, CrearVector2D(x0, kZUnion), CrearVector2D(x1, kZUnion));
        }
        return muralla;
    }

    // Germania's gate (or the roof over the gate section) at the point, seen by Roma.
    CPuerta* Puerta(const TVector2D& punto) {
        auto* puerta = new CPuerta;
        EXPECT_EQ(puerta->Init(CrearVector3(punto.x, 0.0f, punto.z), 0.0f, "PUERTA_FORTALEZA",
                               "Puerta", &mundo, fortaleza),
                  0);
        EXPECT_GT(mundo.DarMapa().AnyadirPuerta(0, puerta), 0);
        Ver(puerta);
        return puerta;
    }
    CTejado* Tejado(const TVector2D& punto) {
        auto* tejado = new CTejado;
        EXPECT_EQ(tejado->Init(CrearVector3(punto.x, 0.0f, punto.z), 0.0f, "TEJADO_PUERTA",
                               "Tejado", &mundo, fortaleza, seccionPuerta),
                  0);
        EXPECT_GT(mundo.DarMapa().AnyadirTejado(0, tejado), 0);
        Ver(tejado);
        return tejado;
    }
    void Ver(CEstructura* estructura) {
        estructura->PonerMascaraVisibilidad(0xFFFF);
        estructura->PonerVista(roma->DarJugador(), kEstructuraVisibleAhora | kEstructuraVista,
                               estructura->DarVida());
    }
    // Roma remembers the structure as fallen.
    void VerCaida(CEstructura* estructura) {
        estructura->PonerVista(roma->DarJugador(), kEstructuraVisibleAhora | kEstructuraVista, 0);
    }

    // The unit type joins the named group of Roma's computer troop types for the test (a group
    // Roma lacks is made, and lives as long as the mission's troop types); the entry goes again
    // at TearDown.
    void AnyadirAGrupo(const char* grupo, const char* tipo) {
        CDefTipoTropa* tipos = cerebro->DarDefTipoTropa();
        CGrupoTipoTropa* encontrado = tipos->BuscarGrupo(grupo);
        if (!encontrado) {
            encontrado = CrearDefinicion<CGrupoTipoTropa>();
            ASSERT_NE(encontrado, nullptr);
            std::snprintf(encontrado->nombre, sizeof encontrado->nombre, "%s", grupo);
            ASSERT_EQ(tipos->AnyadirGrupo(encontrado), 0);
        }
        auto* entrada = CrearDefinicion<TUnidadTipoTropa>();
        entrada->unidad = BuscarDefUnidad(tipo);
        entrada->cantidad = 100;
        entrada->grupo = encontrado;
        ASSERT_NE(encontrado->unidades.Anyadir(entrada), nullptr);
        anyadidas.emplace_back(encontrado, entrada);
    }
    void TearDown() override {
        for (auto& [grupo, entrada] : anyadidas) {
            grupo->unidades.Quitar(grupo->unidades.Buscar(entrada));
            DestruirDefinicion(entrada);
        }
        anyadidas.clear();
        BatallonPrueba::TearDown();
    }

    CFortaleza* fortaleza = nullptr;  // owned by the map
    CMuralla* muroOeste = nullptr;    // owned by the fortress
    CMuralla* seccionPuerta = nullptr;
    CMuralla* muroEste = nullptr;
    std::vector<std::pair<CGrupoTipoTropa*, TUnidadTipoTropa*>> anyadidas;
};
