// The group's engagement controller and its simple combat mode on the shared group world: a
// Roma group against Germania's troops, stepped by the group's own update without the world's
// tick, so that every case sees exactly the state it built.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/groups/AccionBatallon.h"
#include "ai/groups/Batallon.h"
#include "ai/groups/ModoCombateSimple.h"
#include "ai/groups/MovimientoGrupo.h"
#include "ai/strategies/ParejaBandos.h"
#include "combat/actions/AccionCuracion.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "tests/ai/BatallonPrueba.h"
#include "tests/ai/TropasIAPrueba.h"
#include "tests/base/PasoArchivo.h"
#include "tests/map/ContextoGrabador.h"
#include "world/ContextoSerializacion.h"

// Each case builds its troops, calls Esperar to choose whether the group may open a fight, then
// counts steps: the 16th step evaluates which enemies are listed in the slots, the 17th runs the
// pass that gives members their instructions. Checks placed after 16 steps therefore look at slots
// and flags, those after 17 at orders. The save cases share one file and one serialization
// context, which must name the group whose controller is being read.
class MovimientoGrupoTest : public BatallonPrueba {
protected:
    // The base goes first because the group, the brain and the world used here come from it.
    void SetUp() override {
        BatallonPrueba::SetUp();
        grupo = Grupo({});
        movimiento = grupo->DarMovimientoGrupo();
        ASSERT_NE(movimiento, nullptr);
        contexto.PonerCerebroIA(cerebro);
        contexto.PonerBatallon(grupo);
    }
    // With an error code, remove does not throw, and a case that never saved has no file to
    // delete.
    void TearDown() override {
        std::error_code error;
        std::filesystem::remove(ruta, error);
        BatallonPrueba::TearDown();
    }

    // A Roma troop in the group at (x, z).
    CTropa* Miembro(float x, float z, int32_t n = 8) {
        // The group is given the troop's handle, not the pointer; the pointer is returned for the
        // case to place, wound or destroy.
        CTropa* tropa = Romana(x, z, n);
        grupo->AnyadirTropa(tropa->DarHandle());
        return tropa;
    }
    CTropa* Enemigo(float x, float z, int32_t n = 8) { return Germana(x, z, n); }
    // Counts updates of the current group alone, so step numbers match the controller's ticks as
    // long as nothing else advances it.
    void Pasos(int n) {
        for (int i = 0; i < n; ++i) {
            grupo->Update();
        }
    }
    // The simple mode in place of the default.
    void ModoSimple() { ASSERT_EQ(movimiento->CambiarModoCombate(false), 0); }
    // A group of its own for one case of a table.
    void NuevoGrupo() {
        // The three lines belong together: a new group has its own controller, starting at tick 0
        // in the default mode, and the context must follow. A case that wants the simple mode has
        // to call ModoSimple again afterwards.
        grupo = Grupo({});
        movimiento = grupo->DarMovimientoGrupo();
        contexto.PonerBatallon(grupo);
    }
    // Run at the end of each table case; troops left standing would be enemies or members within
    // reach of the next one.
    void Destruir(std::initializer_list<CTropa*> tropas) {
        for (CTropa* tropa : tropas) {
            mundo.DestruirTropa(tropa);
        }
    }

    // The controller's save written to the test's file, then read back into the other one;
    // the file's size, or -1 when either pass fails.
    long Pasar(CMovimientoGrupo* guardado, CMovimientoGrupo* leido) {
        // One lambda serves both directions, since Serializar is the same call for writing and
        // reading and the archive decides which it is.
        auto pasar = [&](CMovimientoGrupo* objeto, bool escribir) {
            return prueba::Pasar(ruta, escribir, [&](CArchivo* archivo) {
                return objeto->Serializar(archivo, &contexto);
            });
        };
        // The order matters: the read needs the file just written, and the short circuit skips it
        // when the write failed, so an older file is never read by mistake.
        if (pasar(guardado, true) != 0 || pasar(leido, false) != 0) {
            return -1;
        }
        return static_cast<long>(std::filesystem::file_size(ruta));
    }

    // Binary mode keeps the bytes untouched, which a byte-for-byte comparison of two saves needs.
    std::vector<char> LeerFichero() const {
        std::ifstream fichero(ruta, std::ios::binary);
        return {std::istreambuf_iterator<char>(fichero), std::istreambuf_iterator<char>()};
    }

    CBatallon* grupo = nullptr;
    // Obtained from grupo, so it has to be fetched again whenever grupo is replaced.
    CMovimientoGrupo* movimiento = nullptr;
    CContextoSerializacion contexto;
    // The process id keeps test processes running side by side from overwriting each other's save.
    std::string ruta = (std::filesystem::temp_directory_path() /
                        ("varnholt_movimiento_grupo_" + std::to_string(::getpid()) + ".sav"))
                           .string();
};

// Timeline: evaluation at tick 16, pass at 17, enemy destroyed, empty evaluations at 32, 48, 64
// and 80, release at 96.
TEST_F(MovimientoGrupoTest, AnOffensiveGroupEngagesAtTheNextEvaluationAndLetsGoAtTheFifthWithout) {
    ModoSimple();
    CTropa* propia = Miembro(10.0f, 10.0f);
    CTropa* tortuga = Tropa(roma, "LEGIONARIO", 10.0f, 6.0f, 8, "LEGIONARIO_TORTUGA");
    // Guards the last check of the case: if this formation lacked the flag from the start, finding
    // it absent at the end would prove nothing.
    ASSERT_NE(tortuga->DarFormacion()->flags & FLAG_TORTUGA, 0u);
    grupo->AnyadirTropa(tortuga->DarHandle());
    CTropa* enemigo = Enemigo(14.0f, 10.0f);
    grupo->Esperar(true);

    Pasos(15);
    EXPECT_EQ(movimiento->DarTickEvaluacion(), 0) << "no evaluation before the 16th tick";
    EXPECT_FALSE(movimiento->EstaCombatiendo());
    Pasos(1);
    EXPECT_EQ(movimiento->DarTickEvaluacion(), 16);
    EXPECT_EQ(movimiento->DarHuecosUsados(), 1);
    EXPECT_EQ(movimiento->DarHueco(0)->idEnemigo, enemigo->DarHandle());
    Pasos(1);
    EXPECT_TRUE(movimiento->EstaCombatiendo()) << "the pass ran at the next tick";
    // The record is read again after the fight through this same pointer, so the group's
    // membership must not change in between.
    const TMiembroBatallon* miembro = grupo->DarMiembro(propia->DarHandle());
    EXPECT_EQ(miembro->instruccion.tipo, INSTRUCCION_ATACAR);
    EXPECT_EQ(miembro->instruccion.id, enemigo->DarHandle());

    mundo.DestruirTropa(enemigo);
    // Evaluations at ticks 32, 48, 64 and 80 find nobody: the countdown reads 3, 2, 1, 0.
    Pasos(15 + 16 * 3);
    // 17 + 15 + 48 = 80. A countdown of 0 still counts as fighting; it takes one more empty
    // evaluation, at tick 96, to let go.
    EXPECT_TRUE(movimiento->EstaCombatiendo());
    EXPECT_EQ(movimiento->DarCuentaAtras(), 0);
    Pasos(16);
    EXPECT_FALSE(movimiento->EstaCombatiendo()) << "free at the fifth evaluation";
    EXPECT_TRUE(movimiento->AcabaDeDesenganchar());
    EXPECT_EQ(miembro->instruccion.tipo, INSTRUCCION_NINGUNA);
    EXPECT_EQ(propia->DarBloqueos() & BLOQUEO_ENFRENTAMIENTO, 0u);
    EXPECT_EQ(tortuga->DarFormacion()->flags & FLAG_TORTUGA, 0u) << "out of the testudo";
}

// Both halves use an enemy only 4 cells away, so distance cannot be what keeps the group still.
TEST_F(MovimientoGrupoTest, AnUnappealableGroupNeverEngagesAndADefensiveOneWaitsToBeAttacked) {
    ModoSimple();
    Miembro(10.0f, 10.0f);
    Enemigo(14.0f, 10.0f);
    grupo->Esperar(false);
    Pasos(17);
    EXPECT_FALSE(movimiento->EstaCombatiendo()) << "defensive, not attacked";
    EXPECT_EQ(movimiento->DarHuecosUsados(), 0);

    ASSERT_EQ(grupo->PonerActitud(E_ACTITUD_INAPELABLE), 0);
    // From tick 17 to 81: four evaluations, at 32, 48, 64 and 80, and the step after the last,
    // where a pass would have run.
    Pasos(64);
    EXPECT_FALSE(movimiento->EstaCombatiendo());
    EXPECT_EQ(movimiento->DarHuecosUsados(), 0) << "no pass starts";
}

TEST_F(MovimientoGrupoTest, EnemiesPastTheEightiethAreNotListed) {
    Miembro(32.0f, 32.0f);
    // Rows of ten, 2 cells apart, from (23, 24) to (41, 40) around the member at (32, 32). The
    // farthest corner is about 12 cells off, so that it is the table's size and not distance that
    // leaves five out.
    for (int i = 0; i < 85; ++i) {
        Enemigo(23.0f + float(i % 10) * 2.0f, 24.0f + float(i / 10) * 2.0f, 1);
    }
    grupo->Esperar(true);
    Pasos(16);
    EXPECT_EQ(movimiento->DarHuecosUsados(), kHuecosEnemigo);
    EXPECT_EQ(movimiento->DarNumEnemigos(), kHuecosEnemigo);
    // The index one past the last slot answers null rather than reading beyond the table.
    EXPECT_EQ(movimiento->DarHueco(kHuecosEnemigo), nullptr);
}

TEST_F(MovimientoGrupoTest, RestrictedTroopsThatAreEveryEnemyLeaveTheListAsItWas) {
    Miembro(10.0f, 10.0f);
    CTropa* a = Enemigo(13.0f, 10.0f);
    CTropa* b = Enemigo(10.0f, 13.0f);
    // With both enemies restricted the filter would leave nothing, and in that case it removes
    // nobody: two slots stay used.
    grupo->DarParametros()->AnyadirTropaRestringida(a->DarHandle());
    grupo->DarParametros()->AnyadirTropaRestringida(b->DarHandle());
    grupo->Esperar(true);
    Pasos(16);
    EXPECT_EQ(movimiento->DarHuecosUsados(), 2);

    // The list must be emptied first; with b still on it every enemy would be restricted again and
    // both would stay.
    grupo->DarParametros()->VaciarTropasRestringidas();
    grupo->DarParametros()->AnyadirTropaRestringida(a->DarHandle());
    Pasos(16);
    ASSERT_EQ(movimiento->DarHuecosUsados(), 1);
    EXPECT_EQ(movimiento->DarHueco(0)->idEnemigo, b->DarHandle());
}

// Writes the controller, reads it into a second one, writes that one and compares the files, which
// also covers saved fields that have no getter.
TEST_F(MovimientoGrupoTest, SaveAndLoadGiveTheSameBytes) {
    ModoSimple();
    Miembro(10.0f, 10.0f);
    Miembro(10.0f, 12.0f);
    CTropa* enemigo = Enemigo(14.0f, 10.0f);
    grupo->Esperar(true);
    Pasos(16);
    ASSERT_EQ(movimiento->DarHuecosUsados(), 1);
    // Engaged, then two evaluations without the enemy: mid-countdown.
    Pasos(1);
    ASSERT_TRUE(movimiento->EstaCombatiendo());
    Destruir({enemigo});
    // Two empty evaluations, at ticks 32 and 48, leave the countdown running but not spent, the
    // state most easily lost in a save.
    Pasos(2 * kTicksEvaluacion);
    ASSERT_TRUE(movimiento->CuentaAtrasEnMarcha());

    CMovimientoGrupo leido;
    ASSERT_GT(Pasar(movimiento, &leido), 0);
    // Taken now because the second Pasar overwrites the same file.
    const std::vector<char> primera = LeerFichero();
    EXPECT_TRUE(leido.EstaActivo());
    EXPECT_EQ(leido.DarTick(), 17 + 2 * kTicksEvaluacion);
    EXPECT_TRUE(leido.CuentaAtrasEnMarcha());
    EXPECT_EQ(leido.DarCuentaAtras(), movimiento->DarCuentaAtras());
    ASSERT_NE(leido.DarModo(), nullptr);
    EXPECT_EQ(leido.DarModo()->GetTipo(), MODO_COMBATE_SIMPLE);
    CMovimientoGrupo otra;
    ASSERT_GT(Pasar(&leido, &otra), 0);
    EXPECT_EQ(LeerFichero(), primera);
}

// Cuts a saved controller short, or makes one of its counts lie: the load fails with 1.
TEST_F(MovimientoGrupoTest, DamagedRecordsFailTheLoad) {
    Miembro(10.0f, 10.0f);
    Enemigo(14.0f, 10.0f);
    grupo->Esperar(true);
    // Evaluated, its pass still pending: the entry holds the member.
    Pasos(16);
    CMovimientoGrupo leido;
    const long tamano = Pasar(movimiento, &leido);
    ASSERT_GT(tamano, 0);
    // Only reads, unlike Pasar, which would write a good file over the damage.
    auto cargar = [&](CMovimientoGrupo* destino) {
        return prueba::Pasar(ruta, false, [&](CArchivo* archivo) {
            return destino->Serializar(archivo, &contexto);
        });
    };
    // Eight 4-byte fields and a byte come first, the used-slot count the last of them; the
    // slot table's own count and capacity follow. The record ends with the mode's type, its
    // pass counter and 28 bytes of counters, flags and empty lists.
    constexpr long kUsados = 7 * 4 + 1;
    struct TCaso {
        const char* nombre;
        long posicion;
        int32_t valor;
    };
    // The offsets come to 29 for the used slots, 33 for the slot count, 37 for the capacity and
    // the size less 36 for the mode type. 81 is one above the limit and 79 one below the expected
    // capacity, so the checks are tried right at their edges.
    const TCaso casos[] = {
        {"more than 80 used slots", kUsados, 81},
        {"a slot count beyond the bytes left", kUsados + 4, 1000000},
        {"another slot capacity", kUsados + 8, 79},
        {"an unknown mode type", tamano - 28 - 4 - 4, 7},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Each case starts from an intact file, so only one field is wrong at a time. The equal
        // size also confirms that the offset counted from the end still points at the mode type.
        ASSERT_EQ(Pasar(movimiento, &leido), tamano);
        // Opened for update, so four bytes are replaced in place and the file keeps its length.
        std::FILE* fichero = std::fopen(ruta.c_str(), "r+b");
        ASSERT_NE(fichero, nullptr);
        std::fseek(fichero, caso.posicion, SEEK_SET);
        std::fwrite(&caso.valor, 4, 1, fichero);
        std::fclose(fichero);
        CMovimientoGrupo danyado;
        EXPECT_EQ(cargar(&danyado), 1);
    }
    {
        SCOPED_TRACE("a member the group lacks");
        ASSERT_EQ(Pasar(movimiento, &leido), tamano);
        // The file is intact here; it is the context that points to an empty group, in which the
        // member named by the saved slot cannot be found.
        CBatallon* otro = Grupo({});
        contexto.PonerBatallon(otro);
        CMovimientoGrupo ajeno;
        EXPECT_EQ(cargar(&ajeno), 1);
        contexto.PonerBatallon(grupo);
    }
    // The file is whole and the context is back on the right group, so the missing half is the
    // only reason left to fail.
    std::filesystem::resize_file(ruta, tamano / 2);
    CMovimientoGrupo corto;
    EXPECT_EQ(cargar(&corto), 1);
}

TEST_F(MovimientoGrupoTest, AControllerWhoseStartFailedStaysOutOfTheGame) {
    CMovimientoGrupo sinGrupo;
    // Without a group Init reports 1, and from then on Actualizar returns false without counting a
    // tick, even across two evaluation periods.
    EXPECT_EQ(sinGrupo.Init(&mundo, nullptr, false), 1);
    EXPECT_FALSE(sinGrupo.EstaActivo());
    for (int i = 0; i < 2 * kTicksEvaluacion; ++i) {
        EXPECT_FALSE(sinGrupo.Actualizar());
    }
    EXPECT_EQ(sinGrupo.DarTick(), 0);
    EXPECT_EQ(sinGrupo.DarModo(), nullptr);
}

// --- the simple mode ---

TEST_F(MovimientoGrupoTest, MeleeTroopsPastTwiceTheEnemysUnitsAreRefusedUnlessJoint) {
    // Twice the enemy's 10 units is 20. Troops of 10 are taken while 0, 10 and 20 units are
    // already committed; the fourth would find 30 and is refused. With the joint option all four
    // attack.
    struct TCaso {
        bool conjunto;
        int esperados;
    };
    for (const TCaso caso : {TCaso{false, 3}, TCaso{true, 4}}) {
        SCOPED_TRACE(caso.conjunto);
        NuevoGrupo();
        ModoSimple();
        grupo->DarParametros()->PonerOpcion(PAREJA_ATAQUE_CONJUNTO, caso.conjunto);
        CTropa* tropas[4];
        for (int i = 0; i < 4; ++i) {
            tropas[i] = Miembro(8.0f + float(i), 10.0f, 10);
        }
        CTropa* enemigo = Enemigo(12.0f, 12.0f, 10);
        grupo->Esperar(true);
        Pasos(17);
        int atacan = 0;
        for (CTropa* tropa : tropas) {
            atacan += grupo->DarMiembro(tropa->DarHandle())->instruccion.tipo == INSTRUCCION_ATACAR;
        }
        EXPECT_EQ(atacan, caso.esperados);
        // The slot's own list of attackers must agree with the orders handed out, not merely the
        // orders among themselves.
        EXPECT_EQ(movimiento->DarHueco(0)->entes.DarNumElementos(), caso.esperados);
        Destruir({tropas[0], tropas[1], tropas[2], tropas[3], enemigo});
    }
}

TEST_F(MovimientoGrupoTest, ModeFlagNoPursuitGivesMeleeTroopsNoTarget) {
    ModoSimple();
    CTropa* propia = Miembro(10.0f, 10.0f);
    Enemigo(14.0f, 10.0f);
    grupo->DarParametros()->PonerOpcion(PAREJA_ATAQUE_STAND, true);
    grupo->Esperar(true);
    Pasos(16);
    // Masked, because the mode may carry other flags that this case does not care about.
    EXPECT_EQ(movimiento->DarFlagsModo() & MODO_GRUPO_SIN_PERSECUCION,
              uint32_t(MODO_GRUPO_SIN_PERSECUCION));
    Pasos(1);
    // The enemy is in sight and the pass has had its tick, yet without a target there is no order,
    // and without an order no fight.
    EXPECT_EQ(grupo->DarMiembro(propia->DarHandle())->instruccion.tipo, INSTRUCCION_NINGUNA);
    EXPECT_FALSE(movimiento->EstaCombatiendo());
}

TEST_F(MovimientoGrupoTest, ANearerEnemyWinsUnlessTheAttackSideWeighsTheFartherOne) {
    struct TCaso {
        const char* nombre;
        float pesoLejano;
        bool esperaLejano;
    };
    // The near enemy is 3 cells away and the far one 7. A weight of 0 means that no entry is added
    // for the member, leaving distance to decide.
    const TCaso casos[] = {{"nearness alone", 0.0f, false}, {"attack side 1.6", 1.6f, true}};
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        NuevoGrupo();
        ModoSimple();
        CTropa* propia = Miembro(10.0f, 10.0f);
        CTropa* cerca = Enemigo(13.0f, 10.0f);
        CTropa* lejos = Enemigo(10.0f, 17.0f);
        if (caso.pesoLejano > 0.0f) {
            grupo->DarDatosMiembro(propia->DarHandle())->AnyadirTropaAtacar(lejos->DarHandle(),
                                                                           caso.pesoLejano);
        }
        grupo->Esperar(true);
        Pasos(17);
        EXPECT_EQ(grupo->DarMiembro(propia->DarHandle())->instruccion.id,
                  (caso.esperaLejano ? lejos : cerca)->DarHandle());
        Destruir({propia, cerca, lejos});
    }
}

TEST_F(MovimientoGrupoTest, WithoutPursuitAnArcherOnlyWeighsEnemiesInRange) {
    struct TCaso {
        bool sinPersecucion;
        bool esperaLejano;
    };
    // The far enemy carries the weight in both cases. With pursuit it wins; without it, being out
    // of range, it is not weighed at all and the near one is chosen.
    for (const TCaso caso : {TCaso{false, true}, TCaso{true, false}}) {
        SCOPED_TRACE(caso.sinPersecucion);
        NuevoGrupo();
        ModoSimple();
        grupo->DarParametros()->PonerOpcion(PAREJA_ATAQUE_STAND, caso.sinPersecucion);
        CTropa* arqueros = Tropa(roma, "SAGITARIO", 20.0f, 20.0f, 8);
        grupo->AnyadirTropa(arqueros->DarHandle());
        const float rango = DarRangoMaxTropa(arqueros);
        ASSERT_GT(rango, 3.0f);
        // The near enemy stands 2 cells inside the range and the far one 3 cells outside it. The
        // check above keeps the near one more than a cell away from the archers.
        CTropa* cerca = Enemigo(20.0f + rango - 2.0f, 20.0f);
        CTropa* lejos = Enemigo(20.0f, 20.0f + rango + 3.0f);
        // The farther enemy weighs more than any nearness.
        grupo->DarDatosMiembro(arqueros->DarHandle())->AnyadirTropaAtacar(lejos->DarHandle(), 5.0f);
        grupo->Esperar(true);
        Pasos(17);
        EXPECT_EQ(grupo->DarMiembro(arqueros->DarHandle())->instruccion.id,
                  (caso.esperaLejano ? lejos : cerca)->DarHandle());
        Destruir({arqueros, cerca, lejos});
    }
}

TEST_F(MovimientoGrupoTest, EqualScoresKeepTheFirstSlot) {
    ModoSimple();
    // The enemies stand 5 cells to either side, a tie by distance. The expected target is
    // whichever enemy holds slot 0, so the case does not depend on the order in which they are
    // listed.
    CTropa* propia = Miembro(20.0f, 20.0f);
    Enemigo(25.0f, 20.0f);
    Enemigo(15.0f, 20.0f);
    grupo->Esperar(true);
    Pasos(16);
    ASSERT_EQ(movimiento->DarHuecosUsados(), 2);
    Pasos(1);
    EXPECT_EQ(grupo->DarMiembro(propia->DarHandle())->instruccion.id,
              movimiento->DarHueco(0)->idEnemigo);
}

// Shot at from afar: a member locked in melee would already fight back by itself, and a pass
// gives a locked troop no order, so it is the shooting that needs the group's answer.
TEST_F(MovimientoGrupoTest, ADefensiveGroupEngagesOnceAMemberIsAttacked) {
    ModoSimple();
    CTropa* propia = Miembro(20.0f, 20.0f);
    CTropa* enemigo = Tropa(germania, "ARQUERO_BARBARO", 26.0f, 20.0f, 8);
    grupo->Esperar(false);
    // Shows first that the archers' mere presence, 6 cells away, does not start the fight; the
    // attack that follows has to.
    Pasos(17);
    EXPECT_FALSE(movimiento->EstaCombatiendo());
    (void)enemigo->OrdenAtacarPorId(propia->DarHandle(), 0, 0);
    ASSERT_TRUE(AvanzarHasta([&] { return EsTropaAtacada(propia, &mundo); }, 300));
    // Two evaluation periods are enough: at most one until the next evaluation, then one step for
    // the pass.
    ASSERT_TRUE(AvanzarHasta([&] { return movimiento->EstaCombatiendo(); }, 2 * kTicksEvaluacion));
    EXPECT_GT(movimiento->DarTropasAtacadas(), 0);
}

TEST_F(MovimientoGrupoTest, ATroopWhoseEnemiesLieBeyondItsLeashGoesBack) {
    ModoSimple();
    CTropa* propia = Miembro(10.0f, 10.0f);
    // The control: it has no leash and is sent against the same enemy, so the enemy was listed and
    // only the leash of 2 cells, against 6 of distance, holds the other back.
    CTropa* otra = Miembro(12.0f, 10.0f);
    Enemigo(16.0f, 10.0f);
    grupo->DarDatosMiembro(propia->DarHandle())->PonerMaxMovimiento(2.0f);
    grupo->Esperar(true);
    Pasos(17);
    const TMiembroBatallon* miembro = grupo->DarMiembro(propia->DarHandle());
    EXPECT_EQ(miembro->instruccion.tipo, INSTRUCCION_MOVER);
    // The way back leads to the member's reference point.
    EXPECT_FLOAT_EQ(miembro->instruccion.punto.x, miembro->puntoReferencia.x);
    EXPECT_EQ(grupo->DarMiembro(otra->DarHandle())->instruccion.tipo, INSTRUCCION_ATACAR);
}

TEST_F(MovimientoGrupoTest, AfterAFightTheFreeMedicHealsTheWorstWoundedTroop) {
    TDefUnidad* velite = BuscarDefUnidad("VELITE");
    ASSERT_NE(velite, nullptr);
    velite->flags2 |= FLAG_PUEDE_CURAR;
    PonerEnGrupoTipoTropa(cerebro->DarDefTipoTropa(), "MEDICO", "VELITE");
    ModoSimple();
    // Both soldiers are equally far from the medic, about 4.5 cells, and the lightly wounded one
    // joins first. Neither distance nor order can therefore explain the choice of the other.
    CTropa* leve = Miembro(10.0f, 10.0f);
    CTropa* grave = Miembro(10.0f, 14.0f);
    // In its standard formation, which letting go of the fight keeps.
    CTropa* medico = Tropa(roma, "VELITE", 6.0f, 12.0f, 4, "VELITE_DISPERSA");
    grupo->AnyadirTropa(medico->DarHandle());
    // The medic keeps out of the fight, so that it is free after it.
    grupo->DarDatosMiembro(medico->DarHandle())->PonerBitsPropios(PAREJA_TROPA_SIN_COMBATE, true);
    // The soldiers take their places before anybody comes.
    ASSERT_TRUE(AvanzarHasta([&] { return EstaTropaLibre(medico); }, 200));
    CTropa* enemigo = Enemigo(16.0f, 12.0f);
    grupo->Esperar(true);
    Pasos(17);
    ASSERT_TRUE(movimiento->EstaCombatiendo());

    // Sets every unit of the troop to the same share of its own maximum life, dropping the
    // fraction.
    auto herir = [](CTropa* tropa, float fraccion) {
        for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            nodo->elemento->PonerVida(int32_t(float(nodo->elemento->DarVidaMaxima()) * fraccion));
        }
    };
    herir(leve, 0.8f);
    herir(grave, 0.5f);
    Destruir({enemigo});
    // The release comes at the fifth empty evaluation, at most 80 steps away; 100 leaves a margin
    // and still ends the loop if it never comes.
    for (int i = 0; i < 100 && movimiento->EstaCombatiendo(); ++i) {
        Pasos(1);
    }
    ASSERT_FALSE(movimiento->EstaCombatiendo());
    EXPECT_EQ(movimiento->DarTropasACurar().DarNumElementos(), 2);
    // The cast gives null when the medic has no action or one of another kind, so the check below
    // also proves that it is healing.
    const auto* curacion = dynamic_cast<const CAccionCuracion*>(medico->DarControl().DarAccion());
    ASSERT_NE(curacion, nullptr);
    EXPECT_EQ(curacion->DarIdObjetivo(), grave->DarHandle());
}

TEST(FlechaDebugTest, TheArrowLiesOnTheGroundTurnedByTheHeadingWithItsTipTheRadiusShort) {
    CContextoGrabador contexto;
    DibujarFlechaDebug(&contexto, CrearVector2D(10.0f, 20.0f), 90.0f, 0.3f);
    // Asserted before the strokes are indexed; they are expected in the order body, tip, circle.
    ASSERT_EQ(contexto.trazos.size(), 3u);
    const auto& cuerpo = contexto.trazos[0];
    const auto& punta = contexto.trazos[1];
    const auto& circulo = contexto.trazos[2];
    EXPECT_EQ(cuerpo.puntos, 4);
    EXPECT_EQ(punta.puntos, 3);
    EXPECT_EQ(cuerpo.color, 0x7FFF0000u);
    EXPECT_EQ(punta.color, 0x7FFF0000u);
    // Local (-2.75, -0.5) scaled by 0.3, 0.3 back, turned a right angle.
    EXPECT_NEAR(cuerpo.a.x, 10.15f, 1e-4f);
    // Lengthwise -2.75 * 0.3 - 0.3 = -1.125, sideways -0.5 * 0.3 = -0.15. The right angle takes
    // (x, z) to (-z, x), so the offset from (10, 20) is (0.15, -1.125).
    EXPECT_NEAR(cuerpo.a.z, 18.875f, 1e-4f);
    EXPECT_EQ(cuerpo.a.y, 0.0f);
    // The tip, local (0, 0).
    EXPECT_NEAR(punta.b.x, 10.0f, 1e-4f);
    // Only the step back remains for the tip: (-0.3, 0) turns into (0, -0.3), which puts it
    // exactly on the circle drawn around the position.
    EXPECT_NEAR(punta.b.z, 19.7f, 1e-4f);
    EXPECT_EQ(circulo.puntos, 1);
    EXPECT_EQ(circulo.color, 0xFFFF0000u);
    EXPECT_FLOAT_EQ(circulo.a.x, 10.0f);
    EXPECT_FLOAT_EQ(circulo.a.z, 20.0f);
    // For the circle the recorder keeps the centre in a and the radius in b.x.
    EXPECT_FLOAT_EQ(circulo.b.x, 0.3f);
}
