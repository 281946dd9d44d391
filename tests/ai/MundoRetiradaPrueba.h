#pragma once
// Objectives of Roma's test strategy on an open 100 x 100 map cut by a wall of impassable cells
// from x = 60 to 64: nothing east of it can be reached from the west. The map has its path
// planners and the mission AI data's sector grid, so the brain's influence map and the flight
// tactics work on it. Villages are made with their exit point 2 cells east of them; village
// conquest objectives are stood in for by test objectives of type 0 naming their village.
#include <cstdint>
#include <initializer_list>

#include <gtest/gtest.h>

#include "ai/analysis/DatosIAMision.h"
#include "ai/strategies/GestorTropasIA.h"
#include "map/GestorCaminos.h"
#include "tests/ai/MundoPueblosPrueba.h"
#include "tests/ai/ObjetivosPrueba.h"
#include "tests/ai/TropasIAPrueba.h"
#include "tests/map/MapaAscii.h"
#include "troops/Tropa.h"
#include "world/ListaZonas.h"

// A village whose structure kind a case may set.
class CPuebloRetirada : public CPueblo {
public:
    using CEstructura::PonerTipoEstructura;
};

class MundoRetiradaPrueba : public ObjetivosPrueba {
protected:
    static constexpr int kLado = 100;
    static constexpr int kMuroDesde = 60;
    static constexpr int kMuroHasta = 64;
    static constexpr float kSalidaX = 2.0f;

    void SetUp() override {
        ObjetivosPrueba::SetUp();
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, kLado, kLado), 0);
        const uint32_t muro = PalabraDeCaracter('#');
        for (int z = 0; z < kLado; z++) {
            for (int x = kMuroDesde; x <= kMuroHasta; x++) {
                mundo.DarMapa().PonerCasilla(z, x, TCasillaLogica{{muro, muro}});
            }
        }
        ASSERT_EQ(mundo.DarGestorCaminos().Init(&mundo.DarMapa()), 0);
        auto* datos = new CDatosIAMision;
        ASSERT_EQ(datos->Init(&mundo, ""), 0);
        mundo.PonerDatosIA(datos);
    }

    // A village at the point, its exit point kSalidaX east of it.
    CPuebloRetirada* Pueblo(float x, float z) {
        auto* pueblo = prueba::AnyadirPueblo<CPuebloRetirada>(&mundo, CrearVector2D(x, z));
        EXPECT_NE(pueblo, nullptr);
        if (pueblo) {
            pueblo->PonerTipoEstructura(PUEBLO);
            const TVector3 salida = CrearVector3(kSalidaX, 0.0f, 0.0f);
            pueblo->PonerPuntoSalida(&salida);
        }
        return pueblo;
    }
    static TVector2D Salida(const CPueblo* pueblo) {
        return CrearVector2D(pueblo->DarPuntoSalida().x, pueblo->DarPuntoSalida().z);
    }
    // A village conquest of the strategy for the village, in its list and table.
    CObjetivoPrueba* Conquista(const CPueblo* pueblo, bool asentado) {
        CObjetivoPrueba* conquista = Objetivo(estrategia, OBJETIVO_CONQUISTA_PUEBLO2);
        conquista->idPueblo = pueblo ? pueblo->DarHandle() : -1;
        conquista->asentado = asentado;
        return conquista;
    }
    // The objective, initialised, joins the strategy's list and table and gets the troops as the
    // strategy hands troops over: the troop manager assigns each to it.
    template <class T>
    T* Listar(T* objetivo, std::initializer_list<CTropa*> tropas) {
        estrategia->AnyadirObjetivo(objetivo, true);
        for (CTropa* tropa : tropas) {
            Gestor().AsignarTropa(tropa->DarHandle(), objetivo, true);
            EXPECT_TRUE(objetivo->AnyadirTropa(tropa->DarHandle(), nullptr));
        }
        return objetivo;
    }
    CGestorTropasIA& Gestor() { return *estrategia->DarGestorTropas(); }

    static void Teletransportar(CTropa* tropa, float x, float z) {
        tropa->PonerPosicion(CrearVector3(x, 0.0f, z), true, -1, false);
    }
    int NumZonas() { return mundo.DarListaZonas().DarEntradas().DarNumElementos(); }
    const CZona* Zona(int32_t numero) {
        const TEntradaZona* entrada = mundo.DarListaZonas().BuscarPorId(numero);
        return entrada ? entrada->zona : nullptr;
    }
    // A rectangle zone of the world's list; its number.
    int32_t ZonaRectangulo(float x0, float z0, float x1, float z1) {
        TEntradaZona* entrada = nullptr;
        EXPECT_EQ(mundo.DarListaZonas().AnyadirZonaRectangulo(
                      CrearVector2D(x0, z0), CrearVector2D(x1, z1), false, &entrada),
                  0);
        return entrada ? CListaZonas::DarIdZona(entrada) : -1;
    }
};
