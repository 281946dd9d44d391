#pragma once
// A shipped game played without a display as the game mode plays it (CPartidaBatalla), in a data
// root of the test's own, for tests that give the player's orders through the game's manager and
// follow troops and soldiers by their ids from step to step.
#include <cstdint>
#include <initializer_list>

#include <gtest/gtest.h>

#include "../tools/BatallaMuestra.h"

#include "structures/Estructura.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/RaizMisionMuestra.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

class PartidaMuestra : public ::testing::Test {
protected:
    // The mission's file name is kept, not copied: pass a literal.
    PartidaMuestra(const char* prefijo, const char* mision,
                   std::initializer_list<const char*> ficheros)
        : raiz(prefijo, ficheros), partida(mision) {}

    // The mission started as the game mode starts it, a few steps in.
    void SetUp() override {
        ASSERT_TRUE(raiz.Lista());
        ASSERT_EQ(partida.Preparar(), 0);
        ASSERT_EQ(partida.Empezar(), 0);
        ASSERT_TRUE(Jugar([&] { return Mundo().DarTicks() >= 5; }));
    }

    CMundo& Mundo() { return partida.Mundo(); }
    // Steps the game until the condition holds; false when it does not within the steps given
    // (far beyond what any window of a shipped game takes: the bound only stops one that never
    // ends).
    template <typename FCondicion>
    bool Jugar(FCondicion condicion, int pasos = 9000) {
        for (int paso = 0; paso < pasos; paso++) {
            if (condicion()) {
                return true;
            }
            partida.Paso();
        }
        return condicion();
    }
    CTropa* TropaPorId(int32_t id) {
        CEnte* ente = id == -1 ? nullptr : Mundo().DarTablaEntes().BuscarHandle(id);
        return ente ? ente->ComoTropa() : nullptr;
    }
    CEstructura* Estructura(const char* nombre) {
        const CMundo::TNodoEnte* nodo = Mundo().DarNombresEntes().BuscarElemento(nombre);
        return nodo && nodo->elemento ? nodo->elemento->ComoEstructura() : nullptr;
    }
    // The id of that side's troop of that name; -1 when there is none.
    int32_t Id(const char* civilizacion, const char* tropa) {
        const CTropa* t = partida.BuscarTropa(civilizacion, tropa);
        return t ? t->DarHandle() : -1;
    }
    // The player's move of the Roman troop of that name, onto a wall section when one is named.
    bool Mover(const char* tropa, TVector2D punto, int32_t muralla = -1) {
        return batalla_muestra::OrdenarTropa(&partida, "Romanos", tropa, [&](TListaSeleccion* s) {
            partida.Gestor().DarOrdenMoverTropas(punto, 0, muralla, 0.0f, -1.0f, s);
        });
    }

    CRaizMisionMuestra raiz;
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
    batalla_muestra::CPartidaBatalla partida;
};
