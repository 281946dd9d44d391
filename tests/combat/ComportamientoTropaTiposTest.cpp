// The attack behaviours by troop type: the opponent search each kind runs for its soldiers, their
// numbers, starts and saved records.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "combat/ComportamientoTropaPartha.h"
#include "combat/ComportamientoTropaPiquero.h"
#include "combat/ComportamientoTropaSinAtaque.h"
#include "defs/DefHabilidad.h"
#include "orders/Aleatorio.h"
#include "tests/combat/MundoTiposTropa.h"

namespace {

// Every class of the family that a troop type gets.
constexpr int32_t kTipos[] = {1, 4, 5, 6, 7, 8, 10, 11, 12, 15};

// The asking soldier stands at (10, 10), in the middle of its troop. The enemy soldiers, with
// their squared distances to this troop and their attackers: 0 at 1 with 2, 1 at 6.25 with 1,
// 2 at 36 (not near, beyond 25) with none, 3 at 9 with 3.
class RivalPorTipoTest : public MundoTiposTropa {
protected:
    void SetUp() override {
        MundoTiposTropa::SetUp();
        propia = TropaEn(roma, 10.0f, 10.0f,
                         {CrearVector2D(10.0f, 10.0f), CrearVector2D(9.0f, 10.0f),
                          CrearVector2D(9.0f, 9.0f), CrearVector2D(10.0f, 9.0f)});
        galos = TropaEn(galia, 12.0f, 10.0f,
                        {CrearVector2D(11.0f, 10.0f), CrearVector2D(12.5f, 10.0f),
                         CrearVector2D(16.0f, 10.0f), CrearVector2D(13.0f, 10.0f)});
        ASSERT_NE(propia, nullptr);
        ASSERT_NE(galos, nullptr);
        const int atacantes[] = {2, 1, 0, 3};
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < atacantes[i]; ++j) {
                Soldado(galos, i)->DarComportamiento()->AnyadirAtacante(Soldado(propia, j));
            }
        }
        arrojadiza.flagsTipo = FLAG_ATAQUE_ARROJADIZO;
    }
    void TearDown() override {
        propia->DarControl().PonerHabilidadEnCurso(nullptr);
        MundoTiposTropa::TearDown();
    }
    // A state whose first draw falls within a 15 percent share.
    static uint32_t SemillaConSuerte() {
        uint32_t semilla = 1;
        for (;; ++semilla) {
            PonerSemillaAleatorio(semilla);
            if (Aleatorio() < kMaxAleatorio * 15 / 100) {
                return semilla;
            }
        }
    }
    // The index in the enemy troop of the soldier found, -1 none (with the squared distance -1).
    int Indice(CUnidad* rival, float distancia2) const {
        if (!rival) {
            EXPECT_EQ(distancia2, -1.0f);
            return -1;
        }
        for (int i = 0; i < 4; ++i) {
            if (Soldado(galos, i) == rival) {
                return i;
            }
        }
        return -2;
    }

    CTropa* propia = nullptr;
    CTropa* galos = nullptr;
    TDefHabilidad arrojadiza;
};

TEST_F(RivalPorTipoTest, EachKindAsksItsSearchByMobilityFlagsAndAbility) {
    constexpr int32_t R = MOVILIDAD_RIGIDA;
    constexpr int32_t M = MOVILIDAD_MOVIL;
    constexpr int32_t S = MOVILIDAD_SEMIESTATICA;
    struct TCaso {
        std::vector<int32_t> tipos;
        int32_t movilidad;
        uint32_t flagsFormacion;
        bool arrojadiza;
        bool armaCuerpoACuerpo;
        bool suerte;
        int enTropa;
        int alrededor;
    };
    const TCaso casos[] = {
        // Rigid: the nearest soldier near the troop.
        {{4, 5, 6, 8, 10, 11, 12}, R, 0, false, true, false, 0, 0},
        // Mobile: the fewest attacked near the troop, without chance.
        {{5, 6, 8, 10, 11, 12}, M, 0, false, true, true, 1, 1},
        // Hunters keep near only with a melee weapon in hand.
        {{4}, M, 0, false, true, true, 1, 1},
        {{4}, M, 0, false, false, true, 2, 1},
        // Semi-static formations find nobody.
        {{4, 5, 6, 8, 10, 11, 12}, S, 0, false, true, true, -1, -1},
        // A thrown ability searches anywhere, without chance.
        {{4, 10, 11}, S, 0, true, true, true, 2, 2},
        {{4, 10, 11}, R, 0, true, true, true, 2, 2},
        // Ranged troops: a 15 percent chance of taking a soldier as unattacked...
        {{1, 7}, R, 0, false, true, true, 0, 0},
        {{1, 7}, S, 0, false, true, true, 0, 0},
        // ... and none when the formation fires scattered.
        {{1, 7}, R, FLAG_FUEGO_DISPERSO, false, true, true, 2, 2},
        // The base and the troops without attack hand out nobody.
        {{14, 15}, M, 0, false, true, true, -1, -1},
    };
    const uint32_t suerte = SemillaConSuerte();
    for (const TCaso& caso : casos) {
        armada.movilidad = caso.movilidad;
        armada.flags = FLAG_MOVIBLE | caso.flagsFormacion;
        espada.flags = caso.armaCuerpoACuerpo ? FLAG_ARMA_CUERPO_A_CUERPO : 0;
        propia->DarControl().PonerHabilidadEnCurso(caso.arrojadiza ? &arrojadiza : nullptr);
        for (int32_t tipo : caso.tipos) {
            CComportamientoTropa* comportamiento = Comportamiento(tipo, propia);
            // A defensive troop looks at the troops that attack it.
            comportamiento->AnyadirAtacante(galos);
            const std::string nombre = "type " + std::to_string(tipo) + ", mobility " +
                                       std::to_string(caso.movilidad);
            CUnidad* rival = nullptr;
            float distancia2 = 0.0f;
            PonerSemillaAleatorio(caso.suerte ? suerte : 1);
            comportamiento->BuscarRivalEnTropa(Soldado(propia), galos->DarHandle(), 0, false,
                                               &rival, &distancia2);
            EXPECT_EQ(Indice(rival, distancia2), caso.enTropa) << nombre;
            PonerSemillaAleatorio(caso.suerte ? suerte : 1);
            comportamiento->BuscarRival(Soldado(propia), 0, false, &rival, &distancia2);
            EXPECT_EQ(Indice(rival, distancia2), caso.alrededor) << nombre << ", around";
        }
    }
}

// --- numbers, starts and records ---

class TiposTropaTest : public MundoTiposTropa {
protected:
    void SetUp() override {
        MundoTiposTropa::SetUp();
        propia = Cuadro(roma, 10.0f);
        ASSERT_NE(propia, nullptr);
        contexto.PonerMundo(&mundo);
        contexto.PonerTropa(propia);
    }

    CTropa* propia = nullptr;
    CContextoSerializacion contexto;
};

TEST_F(TiposTropaTest, EveryClassAnswersItsNumberThroughBothTypeOperations) {
    for (int32_t tipo : kTipos) {
        CComportamientoTropa* comportamiento = Comportamiento(tipo, propia);
        EXPECT_EQ(comportamiento->DarTipo(), tipo);
        EXPECT_EQ(comportamiento->DarTipoComportamientoTropa(), tipo);
    }
}

TEST_F(TiposTropaTest, PikemenAndTroopsWithoutAttackStartTheirCountdowns) {
    auto* piqueros = static_cast<CComportamientoTropaPiquero*>(Comportamiento(12, propia));
    auto* sinAtaque = static_cast<CComportamientoTropaSinAtaque*>(Comportamiento(15, propia));
    EXPECT_EQ(piqueros->DarEsperaRevision(), 30);
    EXPECT_EQ(sinAtaque->DarEsperaBloqueo(), 10);
    EXPECT_EQ(piqueros->DarTropa(), propia);
    EXPECT_EQ(sinAtaque->DarTropa(), propia);
}

// Each record frames the base's in a block of its own; pikemen and troops without attack add
// their countdown, the Parthians keep theirs in the base's reserved word.
TEST_F(TiposTropaTest, EachRecordReadsBackIntoTheSameClassWithItsCountdown) {
    CComportamientoTropa base{14};
    ASSERT_EQ(base.InitTropa(propia), 0);
    CComportamientoTropa leidaBase{14};
    const long tamBase = Pasar(&base, &leidaBase, &contexto);
    ASSERT_GT(tamBase, 0);
    for (int32_t tipo : kTipos) {
        CComportamientoTropa* guardado = Comportamiento(tipo, propia);
        guardado->PonerPalabraReservada(13);
        std::unique_ptr<CComportamientoTropa> leido = CrearTipoTropa(tipo);
        const long extra = tipo == 12 || tipo == 15 ? 4 : 0;
        EXPECT_EQ(Pasar(guardado, leido.get(), &contexto), tamBase + extra) << tipo;
        EXPECT_EQ(leido->DarTipo(), tipo);
        EXPECT_EQ(leido->DarPalabraReservada(), 13) << tipo;
        EXPECT_EQ(leido->DarTropa(), propia) << tipo;
    }
    auto* piqueros = static_cast<CComportamientoTropaPiquero*>(Comportamiento(12, propia));
    for (int i = 0; i < 13; ++i) {
        piqueros->Actualizar();
    }
    CComportamientoTropaPiquero piquerosLeidos;
    ASSERT_GT(Pasar(piqueros, &piquerosLeidos, &contexto), 0);
    EXPECT_EQ(piquerosLeidos.DarEsperaRevision(), 17);
}

TEST_F(TiposTropaTest, ASaveWithoutArchiveOrContextFails) {
    for (int32_t tipo : kTipos) {
        CComportamientoTropa* comportamiento = Comportamiento(tipo, propia);
        EXPECT_EQ(comportamiento->Serializar(nullptr, &contexto), 1) << tipo;
    }
}

}  // namespace
