#pragma once
// What the group planner's tests share: a world whose map is drawn as text, troop types in the
// definitions (each with a marching formation the troops stand in), three sides (ours, an ally
// of the same player, an enemy) and troops made of those types at points. The troops' order
// controllers keep the last order asked, which is how the tests read the orders given.
#include <cstring>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "map/PlanificadorGrupos.h"
#include "tests/map/MapaAscii.h"
#include "tests/map/PuntoPrueba.h"
#include "tests/orders/SemillaPartida.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

class PlanificadorPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        prueba::SembrarPartida();
        ASSERT_EQ(ReiniciarDefiniciones(), 0);
        ASSERT_EQ(mundo.Reiniciar(), 0);
        marcha.flags = FLAG_MOVIBLE;
        std::strcpy(marcha.identificador, "MARCHA");
        propia = NuevaCivilizacion(0, 0);
        aliada = NuevaCivilizacion(1, 0);
        enemiga = NuevaCivilizacion(2, 1);
    }
    void TearDown() override {
        planificador.End();
        mundo.Descargar();
        LiberarDefiniciones();
    }

    CCivilizacion* NuevaCivilizacion(int32_t indice, int32_t jugador) {
        auto* civilizacion = new CCivilizacion;
        civilizacion->PonerIndice(indice);
        civilizacion->PonerJugador(jugador);
        EXPECT_TRUE(mundo.AnyadirCivilizacion(civilizacion));
        return civilizacion;
    }
    // A troop type of that unit base (one of the interned names), marching in the test's
    // formation.
    TDefUnidad* NuevoTipo(const char* nombre, const char* base) {
        TDefUnidad* tipo = CrearDefinicion<TDefUnidad>();
        std::strcpy(tipo->tipo, nombre);
        tipo->base = InternarNombre(base);
        tipo->formacionEstandar = &marcha;
        DarListaDefUnidades()->Anyadir(tipo);
        return tipo;
    }
    // Draws the map and starts the planner on it.
    void Mapa(std::initializer_list<const char*> filas) {
        ASSERT_EQ(CargarMapaAscii(&mundo.DarMapa(), &mundo, filas), 0);
        ASSERT_EQ(planificador.Init(&mundo.DarMapa(), &mundo), 0);
    }
    // An open map of that many cells a side.
    void MapaAbierto(int lado) {
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, lado, lado), 0);
        ASSERT_EQ(planificador.Init(&mundo.DarMapa(), &mundo), 0);
    }
    // A troop of the type at the point, facing the angle, with a square footprint of that side.
    CTropa* NuevaTropa(CCivilizacion* civilizacion, const char* tipo, TVector2D punto,
                       float lado = 1.0f, float angulo = 0.0f) {
        auto* tropa = new CTropa;
        EXPECT_EQ(tropa->Init(angulo, tipo, CrearVector3(punto.x, 0.0f, punto.z),
                              &mundo.DarMapa(), &mundo),
                  0);
        tropa->PonerDefFormacion(&marcha);
        tropa->PonerFormacion(lado, lado);
        EXPECT_TRUE(civilizacion->AnyadirTropa(tropa));
        return tropa;
    }
    void AnyadirSoldados(CTropa* tropa, int n) {
        for (int i = 0; i < n; i++) {
            auto* unidad = new CUnidad;
            EXPECT_EQ(unidad->Init(&mundo), 0);
            EXPECT_TRUE(tropa->AnyadirUnidad(unidad));
        }
    }
    static void Colocar(CTropa* tropa, TVector2D punto) {
        tropa->PonerPosicion(CrearVector3(punto.x, 0.0f, punto.z), false, -1, false);
    }

    static void Handles(std::initializer_list<CTropa*> tropas, CLista<int32_t>* handles) {
        for (CTropa* tropa : tropas) {
            handles->Anyadir(tropa->DarHandle());
        }
    }
    static void Miembros(std::initializer_list<CTropa*> tropas, CListaMiembros* miembros) {
        for (CTropa* tropa : tropas) {
            miembros->Anyadir(TMiembroGrupo{tropa->DarHandle(), MIEMBRO_TROPA});
        }
    }
    static std::vector<TPuntoPlan> Puntos(const CListaPuntosPlan& lista) {
        std::vector<TPuntoPlan> puntos;
        for (auto* nodo = lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
            puntos.push_back(nodo->elemento);
        }
        return puntos;
    }
    // Plans the troops to the destination; the points in the troops' order.
    std::vector<TPuntoPlan> Planificar(std::initializer_list<CTropa*> tropas, TDestinoPlan destino,
                                       const TOpcionesPlan* opciones = nullptr) {
        CLista<int32_t> handles;
        Handles(tropas, &handles);
        CListaPuntosPlan resultado;
        rumbo = planificador.PlanificarTropas(destino, &handles, &resultado, opciones);
        return Puntos(resultado);
    }
    static const TOrdenTropa& Orden(const CTropa* tropa) {
        return tropa->DarControl().DarUltimaOrden();
    }

    CMundo mundo;
    CPlanificadorGrupos planificador;
    CDefFormacion marcha;
    CCivilizacion* propia = nullptr;
    CCivilizacion* aliada = nullptr;
    CCivilizacion* enemiga = nullptr;
    float rumbo = 0.0f;
};
