// The projectile behaviour: area damage by distance and height, damage on the way once per
// soldier, direct hits and what both troops hear of them, the spared crew of a targeted machine,
// friendly fire, the mana drain and the hit list through a save.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "combat/ComportamientoProyectil.h"
#include "combat/ComportamientoTropa.h"
#include "defs/DefHabilidad.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/combat/PraderaPrueba.h"
#include "tests/movement/ProyectilPrueba.h"
#include "world/ContextoSerializacion.h"
#include "world/NombresInternos.h"

namespace {

// Places a victim of 100 hit points and a projectile that has already struck, then runs one step
// of the projectile's behaviour, or calls HerirUnidad directly, and reads what the victim lost.
// Victima and Impacto do the placing and Perdida the reading. The bow definition arco is shared by
// the helpers and tests, so a test changes it before it makes the projectile. With the set-up's
// figures a full hit costs 40, which is the number most cases are measured against.
const TVector3 kImpacto = CrearVector3(15.0f, 0.0f, 15.0f);

class ComportamientoProyectilTest : public ProyectilPrueba {
protected:
    void SetUp() override {
        ProyectilPrueba::SetUp();
        // A defence is matched by name: this entry of the soldier type and armada.defensa below
        // must both read NORMAL. At 100 percent the bow's 40 arrives whole.
        auto* normal = CrearDefinicion<TDanyoNombrado>();
        std::strcpy(normal->nombre, "NORMAL");
        normal->danyo.proyectil = 100;
        ASSERT_NE(soldado->danyosEstado.Anyadir(normal), nullptr);
        std::strcpy(armada.defensa, "NORMAL");
        soldado->vida = 100;
        arco.danyo.proyectil = 40;
        // With a radius of 2 and both coefficients at 0.5, the area damage checked below follows
        // the factor 1 - d2 / 4.
        arco.radioArea = 2.0f;
        arco.coefAreaA = 0.5f;
        arco.coefAreaB = 0.5f;
        // How near a soldier must be to a projectile that hurts on its way; the area cases use
        // radioArea instead.
        arco.distanciaEmbestida = 1.0f;
    }
    // A troop of the side whose first soldier stands at the point and the others far from it.
    CUnidad* Victima(CCivilizacion* civilizacion, const TVector3& punto) {
        CTropa* tropa = Tropa(civilizacion, punto.x);
        if (!tropa) {
            return nullptr;
        }
        // Starts at 1 to leave out the victim. The others go to z 27, which is 12 from the impact
        // point and so beyond even the reach of 10 used in one test.
        for (int i = 1; i < tropa->DarUnidades().DarNumElementos(); ++i) {
            tropa->DarUnidad(i)->PonerPosicion(CrearVector3(2.0f + 2.0f * i, 0.0f, 27.0f));
        }
        CUnidad* victima = tropa->DarUnidad(0);
        victima->PonerPosicion(punto);
        // Both positions get the same point, height included, so that a raised victim is raised in
        // each of them.
        victima->PonerPosicion3D(punto);
        return victima;
    }
    // A projectile of the bow, shot at the entity (-1 none), that struck at the point this tick.
    CProyectil* Impacto(int32_t tipoDanyo, const TVector3& punto, int32_t idObjetivo = -1) {
        // Written into the shared bow, so the type stays set until the next call.
        arco.tipoDanyo = tipoDanyo;
        // The fixture's vector owns the projectile; the raw pointer returned stays valid when the
        // vector grows, since only the unique_ptr moves.
        proyectiles.push_back(std::make_unique<CProyectil>());
        CProyectil* proyectil = proyectiles.back().get();
        EXPECT_EQ(proyectil->InitContraEnte(arquero, &arco, CrearVector3(5.0f, 0.0f, 10.0f), 0.0f,
                                            idObjetivo, &mundo, 0x0),
                  0);
        proyectil->PonerPosicion(punto);
        // Set by hand in place of a flight: released and struck. Tests of a rolling projectile
        // clear the second flag again.
        proyectil->PonerFlags(proyectil->DarFlags() | PROYECTIL_SOLTADO | PROYECTIL_IMPACTADO);
        return proyectil;
    }
    // Counts from the 100 hit points given in SetUp, so it does not fit a test that changes the
    // soldier's life.
    static int32_t Perdida(const CUnidad* victima) { return 100 - victima->DarVida(); }
};

TEST_F(ComportamientoProyectilTest, AreaDamageFallsWithTheSquaredDistanceOverTheRadius) {
    struct Caso {
        float d2;
        int32_t perdida;
    };
    // For d2 = 1 the factor is 1 - 1/4 = 0.75 and 40 x 0.75 = 30; at d2 = 4, on the radius itself,
    // nothing is left.
    const Caso casos[] = {{0.0f, 40}, {1.0f, 30}, {2.0f, 20}, {3.0f, 10}, {4.0f, 0}};
    for (const Caso& caso : casos) {
        // The root puts the victim at a squared distance of d2 along x: for d2 = 4 it stands at x
        // 17.
        CUnidad* victima =
            Victima(galia, CrearVector3(kImpacto.x + std::sqrt(caso.d2), 0.0f, kImpacto.z));
        ASSERT_NE(victima, nullptr);
        Impacto(DANYO_AREA, kImpacto)->DarComportamiento().Actualizar();
        EXPECT_EQ(Perdida(victima), caso.perdida) << "d2 " << caso.d2;
        // The dead are spared, so the next case has one living victim near the impact.
        victima->PonerVida(0);
    }
}

TEST_F(ComportamientoProyectilTest, AreaDamageSparesTheRaisedTheOwnTheAlliedAndTheDead) {
    // Straight above the impact, so the horizontal distance is 0 and height alone can spare it.
    CUnidad* alta = Victima(galia, CrearVector3(kImpacto.x, 1.0f, kImpacto.z));
    CUnidad* propia = Victima(roma, kImpacto);
    CUnidad* aliada = Victima(etruria, kImpacto);
    CUnidad* muerta = Victima(galia, kImpacto);
    muerta->PonerVida(0);
    Impacto(DANYO_AREA, kImpacto)->DarComportamiento().Actualizar();
    EXPECT_EQ(Perdida(alta), 0) << "one unit above the impact";
    EXPECT_EQ(Perdida(propia), 0);
    EXPECT_EQ(Perdida(aliada), 0);
    EXPECT_EQ(muerta->DarVida(), 0);

    // Takes effect with the new projectile below, which also starts with an empty hit list.
    arco.fuegoAliado = true;
    Impacto(DANYO_AREA, kImpacto)->DarComportamiento().Actualizar();
    EXPECT_EQ(Perdida(propia), 40) << "friendly fire hurts the own side";
    EXPECT_EQ(Perdida(aliada), 40);
}

TEST_F(ComportamientoProyectilTest, AProjectileHurtsEachSoldierOnceAndItsHitListSurvivesASave) {
    CUnidad* victima = Victima(galia, kImpacto);
    CProyectil* rodando = Impacto(DANYO_MOVIMIENTO, CrearVector3(13.0f, 0.0f, 15.0f));
    // Released but not struck: the state in which it hurts on its way.
    rodando->PonerFlags(rodando->DarFlags() & ~PROYECTIL_IMPACTADO);
    // Nine steps from 13 to 17. With a reach of 1 around the victim at 15, the steps at 14.5, 15
    // and 15.5 are all near enough to hurt, yet the loss must stay at 40 and not reach 120.
    for (float x = 13.0f; x <= 17.0f; x += 0.5f) {
        rodando->PonerPosicion(CrearVector3(x, 0.0f, kImpacto.z));
        rodando->DarComportamiento().Actualizar();
    }
    EXPECT_EQ(Perdida(victima), 40) << "passed over several ticks, hurt once";
    ASSERT_EQ(rodando->DarComportamiento().DarHeridos().DarNumElementos(), 1);

    const std::string ruta = prueba::RutaTemporal("heridos", "proyectil.sav");
    ASSERT_EQ(prueba::Pasar(ruta, true, [&](CArchivo* archivo) {
                  CContextoSerializacion contexto;
                  contexto.PonerMundo(&mundo);
                  return rodando->Serializar(archivo, &contexto);
              }), 0);
    rodando->Eliminar();
    CProyectil leido;
    ASSERT_EQ(prueba::Pasar(ruta, false, [&](CArchivo* archivo) {
                  CContextoSerializacion contexto;
                  contexto.PonerMundo(&mundo);
                  return leido.Serializar(archivo, &contexto);
              }), 0);
    std::remove(ruta.c_str());
    // The behaviour must point at the projectile it was loaded into, not at the one that was
    // saved.
    EXPECT_EQ(leido.DarComportamiento().DarProyectil(), &leido);
    // Right on the victim: without the loaded hit list a second hit would bring the loss to 80.
    leido.PonerPosicion(kImpacto);
    leido.DarComportamiento().Actualizar();
    EXPECT_EQ(Perdida(victima), 40) << "the loaded projectile remembers whom it hurt";
}

TEST_F(ComportamientoProyectilTest, ARollingProjectileHurtsWhomItPassesWithinItsReachOf10Units) {
    arco.distanciaEmbestida = 10.0f;
    struct TCaso {
        float distancia;
        int32_t perdida;
    };
    // The reach is a strict bound: 9.9 is inside and exactly 10 is outside. At 9.9 the damage is
    // still the full 40, so it does not fall with distance as area damage does.
    for (const TCaso& caso : {TCaso{9.9f, 40}, TCaso{10.0f, 0}}) {
        CUnidad* victima =
            Victima(galia, CrearVector3(kImpacto.x, 0.0f, kImpacto.z + caso.distancia));
        ASSERT_NE(victima, nullptr);
        CProyectil* rodando = Impacto(DANYO_MOVIMIENTO, kImpacto);
        rodando->PonerFlags(rodando->DarFlags() & ~PROYECTIL_IMPACTADO);
        rodando->DarComportamiento().Actualizar();
        EXPECT_EQ(Perdida(victima), caso.perdida) << caso.distancia;
        victima->PonerVida(0);
    }
}

TEST_F(ComportamientoProyectilTest, AHitListCountBeyondTheBytesLeftFailsTheLoadAndReadsNothing) {
    CProyectil* proyectil = Impacto(DANYO_AREA, kImpacto);
    CComportamientoProyectil& guardado = proyectil->DarComportamiento();
    for (int i = 0; i < 3; ++i) {
        // Called directly, so the victims are hurt and listed wherever the projectile stands.
        guardado.HerirUnidad(Victima(galia, CrearVector3(3.0f + 6.0f * i, 0.0f, 3.0f)), 1.0f);
    }
    ASSERT_EQ(guardado.DarHeridos().DarNumElementos(), 3);
    const std::string ruta = prueba::RutaTemporal("heridos", "corto.sav");
    CContextoSerializacion contexto;
    contexto.PonerMundo(&mundo);
    // The behaviour is saved here without its projectile around it, so the context has to name the
    // owner.
    contexto.PonerProyectil(proyectil);
    ASSERT_EQ(prueba::Pasar(ruta, true, [&](CArchivo* archivo) { return guardado.Serializar(archivo, &contexto); }), 0);
    // The three ids go: what is left after the count cannot hold them.
    std::filesystem::resize_file(ruta, std::filesystem::file_size(ruta) - 12);
    CComportamientoProyectil leido;
    // The count still says 3 with no bytes behind it. The load must return 1 and leave the list
    // empty, not partly filled.
    EXPECT_EQ(prueba::Pasar(ruta, false, [&](CArchivo* archivo) { return leido.Serializar(archivo, &contexto); }), 1);
    EXPECT_EQ(leido.DarHeridos().DarNumElementos(), 0);
    std::remove(ruta.c_str());
}

TEST_F(ComportamientoProyectilTest, ATrappingProjectileHurtsNobody) {
    CUnidad* victima = Victima(galia, kImpacto);
    // This ammunition name is what makes the projectile a trapping one; the same impact with the
    // set-up's bow would cost 40.
    std::strcpy(arco.municion, "red");
    Impacto(DANYO_AREA, kImpacto)->DarComportamiento().Actualizar();
    EXPECT_EQ(Perdida(victima), 0);
}

// The archer's arrow: 9 against a defence of 80 takes trunc(9 x 80 x 0.01) = 7 of 10 hit points.
TEST_F(ComportamientoProyectilTest, AnArrowHitTellsBothTroopsAndTheSecondKillsOnce) {
    soldado->vida = 10;
    soldado->experienciaPorMuerte = 25;
    soldado->danyosEstado.DarCabeza()->elemento->danyo.proyectil = 80;
    arco.danyo.proyectil = 9;
    CUnidad* victima = Victima(galia, kImpacto);
    CComportamientoTropa* ataque = tirador->DarComportamiento();
    // Taken once before both hits, so the cases hold running totals: 0 after the first arrow and
    // 25 after the kill.
    const int32_t experiencia = roma->DarExperiencia();
    struct Caso {
        int32_t vida;
        int32_t experiencia;
    };
    // The first arrow takes 7 and leaves 3; the second would take 7 again and life stops at 0.
    // Each pass makes a new projectile because one projectile hurts a soldier only once.
    for (const Caso& caso : {Caso{3, 0}, Caso{0, 25}}) {
        // Impacto does not count its arrow as in flight, so it is counted here; the hit must bring
        // the number back to 0.
        ataque->SumarProyectilesEnVuelo(1);
        Impacto(DANYO_FINAL, kImpacto, victima->DarHandle())->DarComportamiento().Actualizar();
        EXPECT_EQ(victima->DarVida(), caso.vida);
        EXPECT_EQ(roma->DarExperiencia() - experiencia, caso.experiencia);
        EXPECT_EQ(ataque->DarProyectilesEnVuelo(), 0);
    }
    const CLista<TAgresor*>& agresores = victima->DarTropa()->DarComportamiento()->DarAgresores();
    // Two hits from the same troop share one entry.
    ASSERT_EQ(agresores.DarNumElementos(), 1);
    EXPECT_EQ(agresores.DarCabeza()->elemento->idTropa, tirador->DarHandle());
    EXPECT_EQ(agresores.DarCabeza()->elemento->cuenta, 45);
    // The flag is raised on the shooter's own behaviour, not on the victim's.
    EXPECT_NE(arquero->DarComportamiento()->DarFlags() & FLAG_COMPORTAMIENTO_GOLPE_INICIADO, 0u);
}

// An arrow at a grass cell meets the meadow's defence: damage and fire by its percentages.
TEST_F(ComportamientoProyectilTest, AnArrowAtGrassMeetsTheMeadowsDefence) {
    prueba::CPraderaPrueba pradera;
    // The second figure meets projectile damage and the third meets fire: 40 x 50 percent = 20 and
    // 20 x 300 percent = 60.
    const TDanyo defensa{100, 50, 300, 100, 100};
    pradera.Init(&mundo, &defensa);
    CEnteCasilla* casilla = pradera.Casilla();
    ASSERT_NE(casilla, nullptr);
    arco.danyo.incendio = 20;
    Impacto(DANYO_FINAL, casilla->DarPosicion3D(), casilla->DarHandle())
        ->DarComportamiento()
        .Actualizar();
    // The cell starts with 60 hit points, so 40 are left.
    EXPECT_EQ(60 - casilla->DarVida(), 20) << "projectile 40 at 50 percent";
    EXPECT_EQ(casilla->DarFuego(), 60) << "fire 20 at 300 percent";
    EXPECT_NE(casilla->DarFlagsEstado() & FLAG_CASILLA_ENCENDIDA, 0);
}

TEST_F(ComportamientoProyectilTest, AStoneAtTheTargetedCatapultHurtsTheMachineAloneInFull) {
    TDefUnidad* tipo = CDefinicionesTropaPrueba::Unidad("CATAPULTA", "CATAPULTA", ESPECIAL_MAQUINA, "DOTACION");
    tipo->vida = 100;
    CDefinicionesTropaPrueba::Unidad("SIRVIENTE", "INFANTERIA_LIGERA", -1, "CUADRO")->vida = 100;
    auto* normal = CrearDefinicion<TDanyoNombrado>();
    std::strcpy(normal->nombre, "NORMAL");
    normal->danyo.proyectil = 100;
    ASSERT_NE(tipo->danyosEstado.Anyadir(normal), nullptr);
    // Ties the crewed formation to the machine type's NORMAL entry, as SetUp does for the foot
    // soldiers.
    std::strcpy(BuscarDefFormacion("DOTACION")->defensa, "NORMAL");
    CTropa* catapulta = mundo.CrearTropa(galia, 0.0f, kImpacto, 0, "CATAPULTA", "DOTACION", true);
    ASSERT_NE(catapulta, nullptr);
    CUnidad* maquina = catapulta->DarUnidadEspecial(UNIDAD_MAQUINA);
    ASSERT_NE(maquina, nullptr);
    // There must be a crew beside the machine, or sparing it would prove nothing.
    ASSERT_GT(catapulta->DarUnidades().DarNumElementos(), 1);
    // One unit off the machine, where the area factor would be 0.75 and the loss 30. The expected
    // 40 shows that a targeted machine takes the full factor whatever the distance.
    const TVector3 junto = CrearVector3(maquina->DarPosicion3D().x + 1.0f, 0.0f, maquina->DarPosicion3D().z);
    Impacto(DANYO_AREA, junto, catapulta->DarHandle())->DarComportamiento().Actualizar();
    for (auto* nodo = catapulta->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        EXPECT_EQ(Perdida(nodo->elemento), nodo->elemento == maquina ? 40 : 0)
            << "factor 1 on the machine, nothing on its crew";
    }
}

TEST_F(ComportamientoProyectilTest, AListedSoldierIsNotHurtAgain) {
    CUnidad* victima = Victima(galia, kImpacto);
    CProyectil* proyectil = Impacto(DANYO_AREA, kImpacto);
    // The factor is passed in, so no distance or height enters: the first call costs 40 and the
    // second adds nothing.
    proyectil->DarComportamiento().HerirUnidad(victima, 1.0f);
    proyectil->DarComportamiento().HerirUnidad(victima, 1.0f);
    EXPECT_EQ(Perdida(victima), 40);
}

TEST_F(ComportamientoProyectilTest, TheHeadAttackDrainNeverLeavesNegativeMana) {
    auto* cabeza = CrearDefinicion<TDefHabilidad>();
    cabeza->nombre = InternarNombre("ATAQUE_CABEZA");
    // An absolute drain takes 30 points of mana, not a share of it.
    cabeza->roboMana.absoluto = true;
    cabeza->roboMana.valor = 30.0f;
    ASSERT_EQ(RegistrarDefHabilidad(cabeza), 0);
    // The accessors return const, hence the casts. The ability is entered twice: the definition in
    // the troop's own list, and its name in the list of the troop's type.
    ASSERT_NE(const_cast<CVectorDinamico<TDefHabilidad*>&>(tirador->DarHabilidades()).Insertar(cabeza, -1),
              -1);
    ASSERT_EQ(const_cast<TDefUnidad*>(tirador->DarDefUnidad())->habilidades.Insertar(cabeza->nombre, -1),
              0);
    struct Caso {
        int32_t mana;
        int32_t queda;
    };
    // 50 - 30 = 20, while 20 - 30 would be -10 and must stop at 0.
    for (const Caso& caso : {Caso{50, 20}, Caso{20, 0}}) {
        CUnidad* victima = Victima(galia, kImpacto);
        // Mana belongs to the victim's troop, not to the soldier.
        victima->DarTropa()->PonerMana(caso.mana);
        Impacto(DANYO_AREA, kImpacto)->DarComportamiento().HerirUnidad(victima, 1.0f);
        EXPECT_EQ(victima->DarTropa()->DarMana(), caso.queda) << caso.mana;
        victima->PonerVida(0);
    }
}

}  // namespace
