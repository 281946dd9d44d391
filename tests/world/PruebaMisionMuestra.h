#pragma once
// A test over the sample mission in play: its generated scenario in a data root of the test's
// own, the data tree's definitions, and the mission loaded and started at the middle difficulty;
// on request with each side seeing through its own visibility map, as a game does.
#include <cstring>
#include <initializer_list>

#include <gtest/gtest.h>

#include "tests/base/EscritorioPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/RaizMisionMuestra.h"
#include "tests/world/ServiciosPrueba.h"
#include "tests/orders/SemillaPartida.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

class PruebaMisionMuestra : public ::testing::Test {
protected:
    // The data root's folder is named after the prefix and the running test. With mapas, every
    // civilization gets its visibility map between the load and the start, where a game links
    // them, so that the start hands them the vision of the troops on the field. The data tree's
    // files named besides go into the root too, for a test that loads another sample mission.
    explicit PruebaMisionMuestra(const char* prefijo, bool mapas = false,
                                 std::initializer_list<const char*> otros = {})
        : raiz(prefijo, otros), mapasVisibilidad(mapas) {}

    void SetUp() override {
        prueba::SembrarPartida();
        ASSERT_TRUE(raiz.Lista());
        mundo.PonerConfiguracion(&configuracion);
        configuracion.dificultad = 1;
        ASSERT_EQ(mundo.CargarMision("Misiones\\Romanos\\Romanos01.MSS", &modo), 0);
        if (mapasVisibilidad) {
            mundo.CrearMapasVisibilidad(true, mundo.DarCivilizaciones().DarNumElementos());
        }
        ASSERT_EQ(mundo.Iniciar(), 0);
    }
    void TearDown() override { mundo.Cerrar(); }

    // Steps the world until the condition holds; false when it does not within the ticks given.
    template <class FCondicion>
    bool AvanzarHasta(int ticksMaximos, FCondicion condicion) {
        for (int tick = 0; tick < ticksMaximos; tick++) {
            if (condicion()) {
                return true;
            }
            mundo.Actualizar();
        }
        return condicion();
    }

    // The troop of that name in the civilization of that name; null when either is missing.
    CTropa* BuscarTropa(const char* civilizacion, const char* nombre) {
        return BuscarTropa(mundo, civilizacion, nombre);
    }
    // The troop of that name in the side of that name in any world; null when either is missing.
    static CTropa* BuscarTropa(CMundo& enMundo, const char* civilizacion, const char* nombre) {
        CCivilizacion* civ = enMundo.BuscarObjetoPorNombre(civilizacion);
        for (auto* nodo = civ ? civ->DarTropas().DarCabeza() : nullptr; nodo;
             nodo = nodo->siguiente) {
            // A familiar's troop (the scout's wolf) has no name.
            const char* nombreTropa = nodo->elemento->DarNombre();
            if (nombreTropa && std::strcmp(nombreTropa, nombre) == 0) {
                return nodo->elemento;
            }
        }
        return nullptr;
    }

    CRaizMisionMuestra raiz;
    bool mapasVisibilidad;
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
    CConfiguracionPrueba configuracion;
    CModoJuegoPrueba modo;
    CMundo mundo;
};
