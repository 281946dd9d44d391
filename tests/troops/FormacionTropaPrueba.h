#pragma once
// A world of 20 x 20 open cells with a troop type whose formations the tests make in place: the
// soldiers per row as a constant formula, the spacings, the flags and the table layout.
#include <vector>

#include <gtest/gtest.h>

#include "base/GestorMemoria.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "map/Obstaculo.h"
#include "movement/FilaFormacion.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "tests/orders/SemillaPartida.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

class FormacionTropaPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        prueba::SembrarPartida();
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, 20, 20), 0);
        soldado = CDefinicionesTropaPrueba::Unidad("SOLDADO", "INFANTERIA_LIGERA", -1, "CUADRO");
        soldado->formacionEstandar = &filas;
        Columnas(&filas, 3.0f);
    }
    void TearDown() override {
        for (CTropa* tropa : tropas) {
            delete tropa;
        }
        mundo.Descargar();
    }

    // The formula gives that many soldiers per row whatever the count; spacing 1 both ways.
    static void Columnas(CDefFormacion* def, float columnas) {
        Liberar(def->funcion);
        def->funcion = static_cast<float*>(Reservar(2 * sizeof(float)));
        def->funcion[0] = static_cast<float>(OPERACION_CONST);
        def->funcion[1] = columnas;
        def->longitudFuncion = 2;
        def->amplitudC = 1.0f;
        def->amplitudF = 1.0f;
    }

    // A troop of n soldiers at the point, heading along +x, with the formation's rows built and
    // slots assigned.
    CTropa* Tropa(int32_t n, CDefFormacion* def, float x = 10.0f, float z = 10.0f) {
        return TropaDeTipo("SOLDADO", n, def, x, z);
    }
    // The same of the named troop type, its soldiers still SOLDADO.
    CTropa* TropaDeTipo(const char* tipo, int32_t n, CDefFormacion* def, float x = 10.0f,
                        float z = 10.0f) {
        auto* tropa = new CTropa;
        tropas.push_back(tropa);
        EXPECT_EQ(tropa->Init(0.0f, tipo, CrearVector3(x, 0.0f, z), &mundo.DarMapa(), &mundo), 0);
        for (int32_t i = 0; i < n; i++) {
            Soldado(tropa, CrearVector2D(x, z));
        }
        tropa->CrearFilas(def);
        tropa->AsignarPuestos();
        return tropa;
    }
    CUnidad* Soldado(CTropa* tropa, const TVector2D& punto) {
        auto* unidad = new CUnidad;
        EXPECT_EQ(unidad->Init("SOLDADO", CrearVector3(punto.x, 0.0f, punto.z), 0.0f, &mundo), 0);
        unidad->PonerVida(10);
        EXPECT_TRUE(tropa->AnyadirUnidad(unidad));
        return unidad;
    }
    // An obstacle of the world, listed in its sector.
    CObstaculo* Obstaculo(const TVector2D& centro, float radio) {
        auto* obstaculo = new CObstaculo;
        obstaculo->id = mundo.DarTablaObstaculos().DarSiguienteId();
        obstaculo->centro = centro;
        obstaculo->radio = radio;
        EXPECT_EQ(mundo.DarTablaObstaculos().Insertar(obstaculo->id, obstaculo), 0);
        EXPECT_GT(mundo.AnyadirObstaculo(obstaculo), 0);
        return obstaculo;
    }
    // A civilization of the player in the world, the local one when asked.
    CCivilizacion* Civilizacion(int32_t jugador, bool local) {
        auto* civilizacion = new CCivilizacion;
        civilizacion->PonerJugador(jugador);
        civilizacion->PonerLocal(local);
        EXPECT_TRUE(mundo.AnyadirCivilizacion(civilizacion));
        return civilizacion;
    }
    // The soldier ids of the row's slots.
    static std::vector<int32_t> Ids(const CTropa* tropa, int32_t fila) {
        const CFilaFormacion* f = tropa->DarFila(fila);
        return std::vector<int32_t>(f->DarIdsUnidades(), f->DarIdsUnidades() + f->DarNumPosiciones());
    }
    // How many soldiers have a slot.
    static int32_t EnPuesto(CTropa* tropa) {
        int32_t cuenta = 0;
        for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            cuenta += nodo->elemento->DarFila() >= 0 ? 1 : 0;
        }
        return cuenta;
    }

    CDefinicionesTropaPrueba definiciones;
    CMundo mundo;
    CDefFormacion filas;
    TDefUnidad* soldado = nullptr;
    std::vector<CTropa*> tropas;
};
