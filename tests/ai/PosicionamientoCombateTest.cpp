// One fighting troop's decision in the behaviour world: Roma's archers (range 12) decide as
// members of a group of Roma's brain against Galia's troops, with the group's cell area over
// the whole 30 x 30 map where a case needs one.
#include "ai/analysis/PosicionamientoCombate.h"

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/AlcanceArea.h"
#include "ai/analysis/AreaCeldas.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/CubetasArea.h"
#include "ai/analysis/MapaInfluenciaArea.h"
#include "ai/analysis/OrdenesIA.h"
#include "ai/groups/Batallon.h"
#include "ai/strategies/ParejaBandos.h"
#include "ai/tactics/ObjetivoMaquina.h"
#include "combat/ComportamientoTropa.h"
#include "map/ZonaPradera.h"
#include "structures/Estructura.h"
#include "tests/ai/EstructuraDuenyaPrueba.h"
#include "tests/ai/MapaMitadPrueba.h"
#include "tests/ai/TropasIAPrueba.h"
#include "tests/base/PasoArchivo.h"

namespace {

constexpr uint16_t kVistaTodos = 0xFFFF;
// The largest finite float, which the decision reports as its search radius when the member has no
// limit.
constexpr float kSinLimite = 3.4028235e38f;
constexpr uint32_t kPradera = 4;

// The target-score weights all 0: a case turns on the ones it reads.
TParamsDistancia SinPesosObjetivo() {
    TParamsDistancia params;
    params.factorProximo = 0.0f;
    params.factorMeHaVisto = 0.0f;
    params.factorSeguir = 0.0f;
    params.factorEstructura = 0.0f;
    params.factorDanyo = 0.0f;
    return params;
}

}  // namespace

// Each test places troops, fills a candidate array and lets one troop decide through Decidir, then
// reads the result code and the last order in the troop's control. Miembro puts a troop into
// grupo, whose parameters the decision reads; Enemigo makes a target for it. The area is optional:
// without one a decision has no cells to search and can only attack, approach, stop or do nothing.
// Scores are isolated by setting the weights that a case does not study to 0.
class PosicionamientoCombateTest : public TropasIAPrueba {
protected:
    // The brain gets its side and world before the group is started on it. Both formations share
    // the bow of range 12, so a troop keeps its reach when it changes between the mobile and the
    // planted one.
    void SetUp() override {
        TropasIAPrueba::SetUp();
        cerebro.PonerCivilizacion(roma);
        cerebro.PonerMundo(&mundo);
        DarMapaReducido(&mundo);
        arco.tipo = TIPO_DISTANCIA;
        arco.rangoMax = 12.0f;
        tiradores.armaDistancia = &arco;
        tiradores.flags = FLAG_MOVIBLE;
        tiradores.movilidad = MOVILIDAD_MOVIL;
        plantada.armaDistancia = &arco;
        plantada.flags = FLAG_PLANTADA;
        plantada.movilidad = MOVILIDAD_MOVIL;
        plantada.maximoUnidades = 100;
        ASSERT_EQ(grupo.Init(&mundo, &cerebro, roma), 0);
    }
    // The soldier's formation list may hold a pointer to plantada, a member of this fixture, so it
    // is emptied first. Group and area are ended before the base takes down the world they refer
    // to. One test calls this in the middle of its run, so SetUp must be able to follow it.
    void TearDown() override {
        soldado->formaciones.Vaciar();
        grupo.End();
        area.End();
        TropasIAPrueba::TearDown();
    }

    // Archers of the side at (x, z), seen by every player.
    CTropa* Arqueros(CCivilizacion* civilizacion, float x, float z, int32_t n = 4) {
        CTropa* tropa = NuevaTropa(civilizacion, x, z, n);
        if (tropa) {
            tropa->PonerDefFormacion(&tiradores);
            tropa->PonerMascaraVisibilidad(kVistaTodos);
        }
        return tropa;
    }
    // Roma's archers as a member of the group.
    CTropa* Miembro(float x, float z, int32_t n = 4) {
        CTropa* tropa = Arqueros(roma, x, z, n);
        if (tropa) {
            grupo.AnyadirTropa(tropa->DarHandle());
        }
        return tropa;
    }
    CTropa* Enemigo(float x, float z, int32_t n = 4) { return Arqueros(galia, x, z, n); }

    // The candidate array over the entities, in order, every flag clear.
    static std::unique_ptr<TCandidatoObjetivo[]> Candidatos(
        std::initializer_list<const CEnte*> entes) {
        auto candidatos = std::make_unique<TCandidatoObjetivo[]>(entes.size());
        size_t i = 0;
        for (const CEnte* ente : entes) {
            // A null entity becomes a candidate with the id -1. The array belongs to the caller
            // and must outlive the decision, which writes its choice into it.
            candidatos[i++].id = ente ? ente->DarHandle() : -1;
        }
        return candidatos;
    }

    // The group's own distance set.
    void Params(const TParamsDistancia& params) {
        grupo.DarParametros()->PonerParamsDistancia(params);
    }
    // A distance set that scores cells by the bucket marks alone.
    void SoloMarcas() {
        TParamsDistancia params;
        params.factorDist = 0.0f;
        params.factorEnemigos = 0.0f;
        params.factorMeVen = 0.0f;
        params.factorInfluencia = 0.0f;
        params.factorTerreno = 0.0f;
        params.factorAltura = 0.0f;
        Params(params);
    }

    // The area over the whole map with both coverage maps, its entries the troops, built.
    void Area(std::initializer_list<CTropa*> tropas) {
        ASSERT_EQ(area.Init(&cerebro, {0, 0}, {29, 29},
                            CAreaCeldas::COBERTURA_1 | CAreaCeldas::COBERTURA_2),
                  0);
        for (CTropa* tropa : tropas) {
            area.AnyadirTropa(tropa);
        }
        area.Refrescar();
        area.DarInfluencia()->Reconstruir();
        area.DarCubetas()->Reconstruir();
    }

    // Makes a new decision object for each call, so whatever one decision leaves to the next must
    // lie in the reservation, the candidates, the area or the troop's own orders. End must succeed
    // after a valid Init.
    int Decidir(CTropa* tropa, TCandidatoObjetivo* candidatos, int32_t n, uint8_t opciones,
                TReservaPosicion* reserva, CAreaCeldas* enArea = nullptr) {
        CPosicionamientoCombate decision;
        EXPECT_EQ(decision.Init(&cerebro, &grupo, tropa->DarHandle()), 0);
        const int resultado = decision.Actualizar(candidatos, n, enArea, opciones, reserva);
        EXPECT_TRUE(decision.End());
        return resultado;
    }

    void Avanzar(int n) {
        for (int i = 0; i < n; ++i) {
            mundo.Actualizar();
        }
    }

    static const TOrdenTropa& UltimaOrden(CTropa* tropa) {
        return tropa->DarControl().DarUltimaOrden();
    }

    TDefArma arco;
    CDefFormacion tiradores;
    CDefFormacion plantada;
    CBatallon grupo;
    CAreaCeldas area;
};

TEST_F(PosicionamientoCombateTest, InitNeedsALiveTroopAndTakesTheGroupsSetAndRunningOption) {
    CTropa* tropa = Miembro(10.0f, 10.0f);
    ASSERT_NE(tropa, nullptr);
    CPosicionamientoCombate decision;
    // A dead handle gives the error 1, and End then reports false because nothing was started.
    EXPECT_EQ(decision.Init(&cerebro, &grupo, HandleMuerto()), 1);
    EXPECT_FALSE(decision.End());

    ASSERT_EQ(decision.Init(&cerebro, &grupo, tropa->DarHandle()), 0);
    EXPECT_EQ(decision.DarParams().factorDist, TParamsDistancia().factorDist) << "the default";
    EXPECT_EQ(decision.DarOpcionesOrden(), 16u);
    EXPECT_FLOAT_EQ(decision.DarRangoMax2(), 144.0f);

    TParamsDistancia propios;
    propios.factorDist = 7.0f;
    Params(propios);
    grupo.DarParametros()->PonerOpcion(PAREJA_ATACAR_CORRIENDO, true);
    // Init runs again to take over the changed group settings. The running option adds 1 to the
    // base value of 16, giving 17, and the squared reach checked earlier is 12 x 12 = 144.
    ASSERT_EQ(decision.Init(&cerebro, &grupo, tropa->DarHandle()), 0);
    EXPECT_EQ(decision.DarParams().factorDist, 7.0f);
    EXPECT_EQ(decision.DarOpcionesOrden(), 17u);
    EXPECT_TRUE(decision.End());
}

// A target is refused once the ranged men already on it exceed twice its own number: for 5 men, 10
// attackers are still allowed and 11 are not. Nearness is the only weight in play, so an accepted
// target's score depends on its squared distance alone.
TEST_F(PosicionamientoCombateTest, TargetScoresWeighNearnessAndSkipTroopsTheGroupShootsEnough) {
    CTropa* tropa = Miembro(10.0f, 10.0f);
    CTropa* cerca = Enemigo(10.0f, 15.0f, 5);
    // Moving the square root of 75 along one axis puts the target at a squared distance of 75,
    // where the nearness score has fallen to 0 though the target is still within the reach of 144.
    CTropa* media = Enemigo(10.0f + std::sqrt(75.0f), 10.0f, 5);
    CTropa* once = Miembro(4.0f, 4.0f, 11);
    CTropa* diez = Miembro(4.0f, 8.0f, 10);
    CTropa* espadas = NuevaTropa(roma, 4.0f, 12.0f, 20);
    ASSERT_TRUE(tropa && cerca && media && once && diez && espadas);
    TParamsDistancia params = SinPesosObjetivo();
    params.factorProximo = 1.0f;
    Params(params);
    CPosicionamientoCombate decision;
    ASSERT_EQ(decision.Init(&cerebro, &grupo, tropa->DarHandle()), 0);

    struct Caso {
        const char* nombre;
        CTropa* objetivo;
        std::vector<CTropa*> atacantes;
        bool puntua;
        float puntuacion;
    };
    const Caso casos[] = {
        {"squared distance 25", cerca, {}, true, 0.3f},
        {"squared distance 75", media, {}, true, 0.0f},
        {"11 ranged men on 5", cerca, {once}, false, 0.0f},
        {"10 ranged men on 5", cerca, {diez}, true, 0.3f},
        {"melee men do not count", cerca, {espadas}, true, 0.3f},
        {"nor does the troop itself", cerca, {tropa, diez}, true, 0.3f},
    };
    for (const Caso& caso : casos) {
        auto candidatos = Candidatos({caso.objetivo});
        for (CTropa* atacante : caso.atacantes) {
            (void)candidatos[0].atacantes.Anyadir(atacante->DarHandle());
        }
        float puntuacion = -1.0f;
        float d2 = -1.0f;
        EXPECT_EQ(decision.PuntuarObjetivo(&candidatos[0], &puntuacion, &d2), caso.puntua)
            << caso.nombre;
        // The score is compared only when the call returns true, since a refused target gives no
        // score to rely on.
        if (caso.puntua) {
            EXPECT_NEAR(puntuacion, caso.puntuacion, 1e-5f) << caso.nombre;
        }
    }
    // At (25, 25) the squared distance is 15 x 15 + 15 x 15 = 450, well over 144.
    auto fuera = Candidatos({Enemigo(25.0f, 25.0f)});
    float puntuacion = 0.0f;
    float d2 = 0.0f;
    EXPECT_FALSE(decision.PuntuarObjetivo(&fuera[0], &puntuacion, &d2)) << "out of range";
}

TEST_F(PosicionamientoCombateTest, PrioritiesComeFromTheMemberPairElseTheGroups) {
    CTropa* tropa = Miembro(10.0f, 10.0f);
    CTropa* objetivo = Enemigo(10.0f, 15.0f);
    CTropa* protegida = Arqueros(roma, 10.0f, 20.0f);
    ASSERT_TRUE(tropa && objetivo && protegida);
    // The protection weight applies to the enemy that attacks the protected troop, not to the
    // troop itself, so the target must first be aiming at it.
    objetivo->DarComportamiento()->PonerObjetivoActual(protegida->DarHandle(), false);
    ASSERT_EQ(DarObjetivoAtaqueTropa(objetivo), protegida->DarHandle());
    // All other weights are 0, so the scores below are the priorities and nothing else: 3 for
    // attacking plus 5 for protecting makes 8.
    Params(SinPesosObjetivo());
    grupo.DarParametros()->AnyadirTropaAtacar(objetivo->DarHandle(), 3.0f);
    grupo.DarParametros()->AnyadirTropaProteger(protegida->DarHandle(), 5.0f);
    CParejaBandosTropa* propia = grupo.DarDatosMiembro(tropa->DarHandle());
    ASSERT_NE(propia, nullptr);
    CPosicionamientoCombate decision;
    ASSERT_EQ(decision.Init(&cerebro, &grupo, tropa->DarHandle()), 0);
    auto candidatos = Candidatos({objetivo});
    float puntuacion = 0.0f;
    float d2 = 0.0f;
    ASSERT_TRUE(decision.PuntuarObjetivo(&candidatos[0], &puntuacion, &d2));
    EXPECT_FLOAT_EQ(puntuacion, 8.0f) << "both of the group's weights";

    // The member's own entries replace the group's and are not added to them: 0.5 + 1 gives 1.5,
    // not 9.5. Protection can be given for a unit definition as well as for a single troop. The
    // change is seen without a new Init.
    propia->AnyadirTropaAtacar(objetivo->DarHandle(), 0.5f);
    propia->AnyadirDefinicionProteger(protegida->DarDefUnidad(), 1.0f);
    ASSERT_TRUE(decision.PuntuarObjetivo(&candidatos[0], &puntuacion, &d2));
    EXPECT_FLOAT_EQ(puntuacion, 1.5f) << "the member's own weights";

    // With these options off, the member's pair gives no priority, and the score is 0. It does not
    // fall back to the 8 of the group.
    propia->PonerOpcion(PAREJA_PROTEGE_TROPA | PAREJA_MIEMBRO, false);
    ASSERT_TRUE(decision.PuntuarObjetivo(&candidatos[0], &puntuacion, &d2));
    EXPECT_FLOAT_EQ(puntuacion, 0.0f) << "without the member's flags";
}

TEST_F(PosicionamientoCombateTest, EqualScoresChooseTheFirstCandidate) {
    CTropa* tropa = Miembro(10.0f, 10.0f);
    CTropa* norte = Enemigo(10.0f, 15.0f);
    CTropa* sur = Enemigo(10.0f, 5.0f);
    ASSERT_TRUE(tropa && norte && sur);
    // Both enemies are 5 away. The southern one is first in the array although it was created
    // second, so the tie is settled by array order and not by handle or age.
    auto candidatos = Candidatos({sur, norte});
    EXPECT_EQ(Decidir(tropa, candidatos.get(), 2, kOpcionSinRadio, nullptr),
              POSICIONAMIENTO_ATAQUE);
    // The choice is recorded in the candidate itself. The next troop that scores the same array
    // counts these attackers, which is how the group spreads its fire.
    EXPECT_NE(candidatos[0].atacantes.Buscar(tropa->DarHandle()), nullptr);
    EXPECT_EQ(candidatos[1].atacantes.DarNumElementos(), 0);
    EXPECT_EQ(UltimaOrden(tropa).codigo, OT_ATACAR);
    EXPECT_EQ(UltimaOrden(tropa).valor, sur->DarHandle());
}

TEST_F(PosicionamientoCombateTest, WithoutATargetInReachAndRadiusZeroTheTroopStops) {
    CTropa* tropa = Miembro(5.0f, 5.0f);
    CTropa* lejos = Enemigo(25.0f, 25.0f);
    ASSERT_TRUE(tropa && lejos);
    // The troop is sent off first, because stopping a troop that stands still would show nothing.
    // Its destination is 15 away, a squared distance of 225, and afterwards must equal its own
    // position.
    ASSERT_TRUE(tropa->Mover(CrearVector2D(20.0f, 5.0f), 0, -1));
    ASSERT_GT(DistanciaPlano2(DarDestinoTropa(tropa), tropa->DarPosicion2D()), 100.0f);
    auto candidatos = Candidatos({lejos});
    EXPECT_EQ(Decidir(tropa, candidatos.get(), 1, kOpcionSinRadio, nullptr),
              POSICIONAMIENTO_NADA);
    EXPECT_EQ(DistanciaPlano2(DarDestinoTropa(tropa), tropa->DarPosicion2D()), 0.0f)
        << "stopped";
}

// The troop already fights A, which it sees and hurts by 0.4 a hit; the structure B sees it.
TEST_F(PosicionamientoCombateTest, TheTroopKeepsOnItsBestTargetWithoutANewOrder) {
    // Archers defend 100 against arrows: 4 of arrow damage take 0.4 of a 10-point soldier.
    auto* defensa = CrearDefinicion<TDanyoNombrado>();
    std::strcpy(defensa->nombre, "ARQUEROS");
    defensa->danyo.proyectil = 100;
    ASSERT_NE(soldado->danyosEstado.Anyadir(defensa), nullptr);
    std::strcpy(tiradores.defensa, "ARQUEROS");
    arco.danyo.proyectil = 4;
    CTropa* tropa = Miembro(10.0f, 10.0f);
    CTropa* a = Enemigo(10.0f, 15.0f);
    ASSERT_TRUE(tropa && a);
    auto estructura = std::make_unique<CEstructuraDuenyaPrueba>();
    // The plain pointer is for access only; the structure stays owned by the unique_ptr and is
    // destroyed at the end of the test.
    CEstructuraDuenyaPrueba* b = estructura.get();
    ASSERT_EQ(b->Init(&mundo), 0);
    b->duenyo = galia;
    b->PonerVida(100);
    b->PonerPosicion3D(CrearVector3(13.0f, 0.0f, 11.0f));
    b->PonerMascaraVisibilidad(kVistaTodos);
    b->PonerVista(roma->DarJugador(), kEstructuraVisibleAhora, 100);
    ASSERT_FLOAT_EQ(DanyoEstimadoTropa(tropa, a), 0.4f);
    // Sets the current target directly, as if the fight had already begun. The orders counted
    // later therefore come only from the decision.
    tropa->DarComportamiento()->PonerObjetivoActual(a->DarHandle(), false);
    ASSERT_EQ(DarObjetivoAtaqueTropa(tropa), a->DarHandle());

    // The group has no set of its own here, so the default weights apply and the two scores mix
    // several terms. The troop's current target wins by far, 2.05 against 0.36, although the
    // structure is nearer: squared distance 10 against 25.
    CPosicionamientoCombate decision;
    ASSERT_EQ(decision.Init(&cerebro, &grupo, tropa->DarHandle()), 0);
    auto candidatos = Candidatos({a, b});
    float puntuacion = 0.0f;
    float d2 = 0.0f;
    ASSERT_TRUE(decision.PuntuarObjetivo(&candidatos[0], &puntuacion, &d2));
    EXPECT_NEAR(puntuacion, 2.05f, 1e-5f);
    ASSERT_TRUE(decision.PuntuarObjetivo(&candidatos[1], &puntuacion, &d2));
    EXPECT_NEAR(puntuacion, 0.36f, 1e-5f);

    // An attack on the current target is still reported as an attack and still recorded in the
    // candidate, but no order is sent. Repeating the order at each decision would restart what the
    // troop is already doing.
    const int32_t ordenes = tropa->DarControl().DarNumOrdenes();
    EXPECT_EQ(decision.Actualizar(candidatos.get(), 2, nullptr, kOpcionSinRadio, nullptr),
              POSICIONAMIENTO_ATAQUE);
    EXPECT_EQ(tropa->DarControl().DarNumOrdenes(), ordenes) << "no order";
    EXPECT_EQ(DarObjetivoAtaqueTropa(tropa), a->DarHandle());
    EXPECT_NE(candidatos[0].atacantes.Buscar(tropa->DarHandle()), nullptr);
}

TEST_F(PosicionamientoCombateTest, TheSearchRadiusIsTheSmallerOfTheMembersLimits) {
    CTropa* tropa = Miembro(10.0f, 10.0f);
    ASSERT_NE(tropa, nullptr);
    CParejaBandosTropa* propia = grupo.DarDatosMiembro(tropa->DarHandle());
    struct Caso {
        float distanciaEnemigo;  // negative: not given
        float movimiento;
        float radio;
    };
    const Caso casos[] = {
        {-1.0f, -1.0f, kSinLimite},
        {-1.0f, 45.0f, 45.0f},
        {20.0f, 45.0f, 20.0f},
        {50.0f, 45.0f, 45.0f},
    };
    for (const Caso& caso : casos) {
        // Resets the member's pair, so no limit is carried over from the case before.
        ASSERT_EQ(propia->Init(), 0);
        if (caso.distanciaEnemigo >= 0.0f) {
            propia->PonerDistanciaMaxEnemigo(caso.distanciaEnemigo);
            // The distance to the enemy counts only with this bit set as the member's own; the
            // value alone is not enough. The movement limit needs no such step here.
            propia->PonerBitsPropios(PAREJA_TROPA_DISTANCIA_ENEMIGO, true);
        }
        if (caso.movimiento >= 0.0f) {
            propia->PonerMaxMovimiento(caso.movimiento);
        }
        CPosicionamientoCombate decision;
        ASSERT_EQ(decision.Init(&cerebro, &grupo, tropa->DarHandle()), 0);
        // The radius is the smaller of the limits that were given: 20 and 45 give 20, 50 and 45
        // give 45. The comparison is exact because the value is copied and not calculated.
        EXPECT_EQ(decision.DarRadioBusqueda(), caso.radio) << caso.movimiento;
    }
}

// Radius 45: the cell search stops at 30 cells of path, the approach looks 45 far. Cells score
// only by the bucket marks, so the only better cell is the troop's own mark 35 cells away.
TEST_F(PosicionamientoCombateTest, ARadiusOf45SearchesCellsWithin30AndApproachesWithin45) {
    CTropa* tropa = Miembro(0.5f, 0.5f);
    CTropa* lejos = Enemigo(28.5f, 28.5f);
    ASSERT_TRUE(tropa && lejos);
    grupo.DarDatosMiembro(tropa->DarHandle())->PonerMaxMovimiento(45.0f);
    SoloMarcas();
    Area({tropa, lejos});
    const int32_t id = tropa->DarHandle();
    // Moves the troop's own mark from its cell to (28, 16). With 16 diagonal steps and 12 straight
    // ones that is about 34.6 cells of path: beyond the cell search's cap of 30 but inside the
    // radius of 45.
    area.DarCubetas()->QuitarMarca(0, 0, id);
    area.DarCubetas()->AnyadirMarca(28, 16, id, 0, 0);
    auto candidatos = Candidatos({lejos});
    EXPECT_EQ(Decidir(tropa, candidatos.get(), 1, 0, nullptr, &area),
              POSICIONAMIENTO_MOVIMIENTO);
    // The distance is squared, so a limit of 4 means that the destination lies within 2 of the
    // target.
    EXPECT_LT(DistanciaPlano2(DarDestinoTropa(tropa), lejos->DarPosicion2D()), 4.0f)
        << "not to the mark beyond 30 cells, but to the target 40 cells away";

    CPosicionamientoCombate decision;
    ASSERT_EQ(decision.Init(&cerebro, &grupo, id), 0);
    TCeldasRecientes recientes;
    // Calls the search directly with 45, past the cap that Actualizar applies. It finds the mark,
    // which proves that the cap and not the scoring kept the troop away from it above.
    EXPECT_TRUE(decision.BuscarPosicion(&area, 45.0f, &recientes));
    EXPECT_LT(DistanciaPlano2(DarDestinoTropa(tropa), CrearVector2D(28.0f, 16.0f)), 4.0f)
        << "a search of 45 would have found the mark";

    grupo.DarDatosMiembro(id)->PonerMaxMovimiento(35.0f);
    // Clears the move of the earlier steps. No area is passed this time, so the approach is the
    // only choice left, and with a limit of 35 it must do nothing.
    ResetearOrdenesTropa(tropa, true);
    EXPECT_EQ(Decidir(tropa, candidatos.get(), 1, 0, nullptr), POSICIONAMIENTO_NADA)
        << "40 cells lie beyond 35";
}

// Cells score only by the bucket marks, so the troop walks towards the target 40 cells away; an
// ally of the area already heading there sends it beside the ally's destination instead.
TEST_F(PosicionamientoCombateTest, AnApproachKeepsOffThePointAnAllyIsHeadingTo) {
    CTropa* tropa = Miembro(0.5f, 0.5f);
    CTropa* aliada = Miembro(4.5f, 0.5f);
    CTropa* lejos = Enemigo(28.5f, 28.5f);
    ASSERT_TRUE(tropa && aliada && lejos);
    grupo.DarDatosMiembro(tropa->DarHandle())->PonerMaxMovimiento(45.0f);
    SoloMarcas();
    auto candidatos = Candidatos({lejos});
    // The run without the ally comes first, as the comparison: the troop then heads to within 1 of
    // the target. Only the ally's destination differs in the second run.
    for (const bool aliadaEnCamino : {false, true}) {
        SCOPED_TRACE(aliadaEnCamino);
        ResetearOrdenesTropa(tropa, true);
        if (aliadaEnCamino) {
            (void)aliada->Mover(lejos->DarPosicion2D(), 0, -1);
        }
        // Built after the ally has received its order, so that the area sees where the ally is
        // heading.
        Area({tropa, aliada, lejos});
        EXPECT_EQ(Decidir(tropa, candidatos.get(), 1, 0, nullptr, &area),
                  POSICIONAMIENTO_MOVIMIENTO);
        const TVector2D destino = DarDestinoTropa(tropa);
        const float alTarget = DistanciaPlano2(destino, lejos->DarPosicion2D());
        if (aliadaEnCamino) {
            // Squared distances again: at least 1 from the ally's destination and, below, less
            // than 8 from the target. The troop steps aside but does not give up the approach.
            EXPECT_GE(DistanciaPlano2(destino, DarDestinoTropa(aliada)), 1.0f);
            EXPECT_LT(alTarget, 64.0f) << "still beside the target";
        } else {
            EXPECT_LT(alTarget, 1.0f);
        }
        // Closed at the end of each run, because the next one starts the same area again.
        area.End();
    }
}

TEST_F(PosicionamientoCombateTest, TheDistanceWeightFollowsTheTroopsSpeed) {
    const TParamsDistancia params;
    struct Caso {
        float velocidad;
        float peso;
    };
    // The weight falls in a straight line as the speed grows: 0.095 lies halfway between 0.04 and
    // 0.15, and its weight of 2 lies halfway between 3 and 1. Slow troops are thus held back more
    // from distant cells.
    for (const Caso& caso : {Caso{0.04f, 3.0f}, Caso{0.095f, 2.0f}, Caso{0.15f, 1.0f}}) {
        EXPECT_NEAR(PesoDistancia(caso.velocidad, params), caso.peso, 1e-5f) << caso.velocidad;
    }
}

// Cells scored with only the reservation and danger terms: the other weights are 0.
TEST_F(PosicionamientoCombateTest, CellScoresFollowBucketsInfluenceAndRecentChoices) {
    CTropa* tropa = Miembro(10.0f, 10.0f);
    CTropa* otra = Miembro(12.0f, 10.0f);
    ASSERT_TRUE(tropa && otra);
    Area({tropa});
    TParamsDistancia params;
    params.factorEnemigos = 0.0f;
    params.factorMeVen = 0.0f;
    params.factorAltura = 0.0f;
    params.factorDist = 0.0f;
    params.factorTerreno = 0.0f;
    params.factorTorres = 0.0f;
    params.factorInfluencia = 1.0f;
    Params(params);
    CPosicionamientoCombate decision;
    ASSERT_EQ(decision.Init(&cerebro, &grupo, tropa->DarHandle()), 0);
    TCeldasRecientes recientes;
    (void)recientes.celdas.Anyadir({0, 8, 8});

    struct Caso {
        const char* nombre;
        int32_t banderas;
        float influencia;
        std::vector<int32_t> marcas;
        bool valida;
        float puntuacion;
        bool propia;
    };
    const int32_t propio = tropa->DarHandle();
    const int32_t ajeno = otra->DarHandle();
    // An own mark adds 1 and each mark of another troop takes away 2, so two of them give -4.
    // Living grass and enemy influence rule a cell out instead of lowering its score, except that
    // a bridge cell is accepted in spite of the influence.
    const Caso casos[] = {
        {"plain", 0, 0.0f, {}, true, 0.0f, false},
        {"living grass", CUBETA_PRADERA | CUBETA_HIERBA, 0.0f, {}, false, 0.0f, false},
        {"enemy influence", 0, -10.0f, {}, false, 0.0f, false},
        {"enemy influence by a bridge", CUBETA_PUENTE, -10.0f, {}, true, 0.0f, false},
        {"allied influence", 0, 1000.0f, {}, true, 0.7f, false},
        {"own mark", 0, 0.0f, {propio}, true, 1.0f, true},
        {"other marks", 0, 0.0f, {ajeno, ajeno}, true, -4.0f, false},
    };
    for (const Caso& caso : casos) {
        // The bucket is made by hand for each case and not taken from the area, so flags and marks
        // are exactly those of the table.
        TCubeta cubeta;
        cubeta.banderas = caso.banderas;
        for (int32_t id : caso.marcas) {
            ASSERT_EQ(cubeta.marcas.Insertar({id, 0, 0}, -1), 0);
        }
        TCeldaCandidata celda;
        // Cell (20, 20) is not the one in the recent list, (8, 8), so the penalty for recent
        // choices does not enter these cases.
        celda.x = 20;
        celda.y = 20;
        celda.cubeta = &cubeta;
        celda.influencia = caso.influencia;
        // A value that no case expects, so a score that was never written would show up in the
        // comparison.
        float puntuacion = -99.0f;
        bool propia = false;
        EXPECT_EQ(decision.PuntuarCelda(area, celda, 1.0f, recientes, &puntuacion, &propia),
                  caso.valida)
            << caso.nombre;
        if (caso.valida) {
            EXPECT_NEAR(puntuacion, caso.puntuacion, 1e-5f) << caso.nombre;
            EXPECT_EQ(propia, caso.propia) << caso.nombre;
        }
    }

    // The cell chosen lately: discouraged while no troop marks its bucket.
    TCubeta cubeta;
    TCeldaCandidata reciente;
    reciente.x = 8;
    reciente.y = 8;
    reciente.cubeta = &cubeta;
    float puntuacion = 0.0f;
    bool propia = false;
    ASSERT_TRUE(decision.PuntuarCelda(area, reciente, 1.0f, recientes, &puntuacion, &propia));
    EXPECT_FLOAT_EQ(puntuacion, -0.5f);
    // With the troop's own mark in the bucket the same cell gives the full 1 and not 0.5: the
    // penalty of 0.5 is dropped, not added to the mark. A troop is not driven off the cell that it
    // has reserved.
    ASSERT_EQ(cubeta.marcas.Insertar({propio, 0, 0}, -1), 0);
    ASSERT_TRUE(decision.PuntuarCelda(area, reciente, 1.0f, recientes, &puntuacion, &propia));
    EXPECT_FLOAT_EQ(puntuacion, 1.0f);
}

TEST_F(PosicionamientoCombateTest, RecentCellsAreForgottenAfter75TicksOnceTheWorldRanThatLong) {
    CTropa* tropa = Miembro(10.0f, 10.0f);
    ASSERT_NE(tropa, nullptr);
    TCeldasRecientes recientes;
    TReservaPosicion reserva;
    // The reservation only points to the list, so the list is declared first and lives longer. It
    // carries the memory from one decision object to the next.
    reserva.recientes = &recientes;
    for (int32_t tick : {-10, 0, 5, 10}) {
        (void)recientes.celdas.Anyadir({tick, tick + 10, 5});
    }
    Avanzar(70);
    EXPECT_EQ(Decidir(tropa, nullptr, 0, kOpcionSinRadio, &reserva), POSICIONAMIENTO_NADA);
    EXPECT_EQ(reserva.ultimoTick, 70);
    // At tick 70 the entry of tick -10 is already 80 ticks old, yet it stays: nothing is removed
    // before the world itself has run 75 ticks.
    EXPECT_EQ(recientes.celdas.DarNumElementos(), 4) << "the world has not run 75 ticks";
    Avanzar(10);
    EXPECT_EQ(Decidir(tropa, nullptr, 0, kOpcionSinRadio, &reserva), POSICIONAMIENTO_NADA);
    EXPECT_EQ(reserva.ultimoTick, 80);
    // At tick 80 the limit is 80 - 75 = 5. The entries of ticks -10 and 0 lie before it and go;
    // the one of tick 5 is exactly 75 old and stays.
    ASSERT_EQ(recientes.celdas.DarNumElementos(), 2);
    EXPECT_EQ(recientes.celdas.DarCabeza()->elemento.tick, 5) << "75 ticks old is not older";
    EXPECT_EQ(recientes.celdas.DarCola()->elemento.tick, 10);
}

TEST_F(PosicionamientoCombateTest, AnApproachSkipsTheNextCellSearchOnce) {
    CTropa* tropa = Miembro(4.5f, 4.5f);
    CTropa* lejos = Enemigo(25.5f, 25.5f);
    ASSERT_TRUE(tropa && lejos);
    Area({tropa, lejos});
    TCeldasRecientes recientes;
    TReservaPosicion reserva;
    reserva.recientes = &recientes;
    auto candidatos = Candidatos({lejos});
    // The stamp changes when the reach over the area is worked out, so comparing it before and
    // after a decision tells whether cells were searched.
    const uint8_t sello = area.DarAlcance()->DarSello();
    EXPECT_EQ(Decidir(tropa, candidatos.get(), 1, 0, &reserva, &area),
              POSICIONAMIENTO_MOVIMIENTO);
    // Ending in an approach sets this block, so that the next decision does not look for a cell
    // and turn the troop away from the walk it has just begun.
    EXPECT_EQ(recientes.bloqueada, 1);
    const uint8_t tras = area.DarAlcance()->DarSello();
    EXPECT_NE(tras, sello) << "the first decision searched cells";

    // Without candidates this decision cannot approach and set the block again. It uses the block
    // up and searches nothing, so the third call is free to search, and the stamp changes once
    // more.
    EXPECT_EQ(Decidir(tropa, nullptr, 0, 0, &reserva, &area), POSICIONAMIENTO_NADA);
    EXPECT_EQ(area.DarAlcance()->DarSello(), tras) << "blocked once";
    EXPECT_EQ(recientes.bloqueada, 0);
    (void)Decidir(tropa, nullptr, 0, 0, &reserva, &area);
    EXPECT_NE(area.DarAlcance()->DarSello(), tras);
}

TEST_F(PosicionamientoCombateTest, APlantedFormationIsTakenAgainstTargetsAtItsDistance) {
    // The decision can choose a planted formation only from those of the troop's unit. The list
    // gets the address of a fixture member, which is why TearDown empties it.
    ASSERT_NE(soldado->formaciones.Anyadir(&plantada), nullptr);
    struct Caso {
        float distancia;
        bool planta;
    };
    // The two distances lie on either side of the limit for planting: at 10 the troop takes the
    // planted formation before it attacks, at 9 it attacks in the one it has.
    for (const Caso& caso : {Caso{10.0f, true}, Caso{9.0f, false}}) {
        CTropa* tropa = Miembro(5.0f, 5.0f);
        CTropa* objetivo = Enemigo(5.0f, 5.0f + caso.distancia);
        ASSERT_TRUE(tropa && objetivo);
        auto candidatos = Candidatos({objetivo});
        EXPECT_EQ(Decidir(tropa, candidatos.get(), 1, kOpcionSinRadio, nullptr),
                  POSICIONAMIENTO_ATAQUE);
        const TOrdenTropa& orden = UltimaOrden(tropa);
        EXPECT_EQ(orden.codigo, OT_ATACAR) << caso.distancia;
        EXPECT_EQ(orden.valor, objetivo->DarHandle()) << caso.distancia;
        if (caso.planta) {
            EXPECT_EQ(tropa->DarFormacion(), &plantada);
            // The attack order is the last one in both cases, so the change of formation does not
            // replace it. In the planted case it also carries the value -1 where a heading would
            // stand.
            EXPECT_EQ(orden.extra, -1.0f) << "queued without a heading";
            EXPECT_EQ(orden.opciones, 16u);
        } else {
            EXPECT_EQ(tropa->DarFormacion(), &tiradores);
        }
        // Both troops are removed so that the next pair can use the same spot, with no earlier
        // enemy or ally nearby.
        mundo.DestruirTropa(tropa);
        mundo.DestruirTropa(objetivo);
    }
}

TEST_F(PosicionamientoCombateTest, APlantedTroopQueuesItsMoveAfterLeavingTheFormation) {
    CTropa* tropa = Miembro(5.0f, 5.0f);
    ASSERT_NE(tropa, nullptr);
    // Set directly on the troop, so the decision meets one that is already planted. It must leave
    // that formation before it can walk.
    tropa->PonerDefFormacion(&plantada);
    CPosicionamientoCombate decision;
    ASSERT_EQ(decision.Init(&cerebro, &grupo, tropa->DarHandle()), 0);
    decision.MoverAPosicion(CrearVector2D(20.0f, 12.0f), nullptr);
    const TOrdenTropa& orden = UltimaOrden(tropa);
    // The move is a queued route point and not an immediate order, so it follows the change of
    // formation instead of cancelling it. Both -1 values mean that no further target or heading is
    // given.
    EXPECT_EQ(orden.codigo, OT_PUNTO_RUTA);
    EXPECT_EQ(orden.x, 20.0f);
    EXPECT_EQ(orden.z, 12.0f);
    EXPECT_EQ(orden.valor, -1);
    EXPECT_EQ(orden.extra, -1.0f);
    EXPECT_NE(tropa->DarFormacion(), &plantada);
}

// A meadow of 8 x 8 cells from (16, 16) that every side believes holds grass.
TEST_F(PosicionamientoCombateTest, GrassUnderATargetIsSetOnFireUnlessAnAllyStandsNear) {
    TDefUnidad* hierba = CDefinicionesTropaPrueba::Unidad("HIERBA", "PRADERA", -1, "CUADRO");
    auto* zona = new CZonaPradera;
    ASSERT_EQ(zona->Init(&mundo, 8, 8, 16, 16, hierba), 0);
    for (int fila = 0; fila < 8; ++fila) {
        for (int columna = 0; columna < 8; ++columna) {
            // This call takes the row and column inside the meadow, while the terrain call takes
            // map cells, column first, and so needs the offset of 16.
            zona->MarcarCasilla(fila, columna);
            zona->PonerTerrenoCasilla(16 + columna, 16 + fila, kPradera);
        }
    }
    // The test does not delete the meadow after this: it is handed to the world's list. The index
    // set next is its place there, and the fire order names the meadow by it.
    ASSERT_EQ(mundo.DarPraderas().Insertar(zona, -1), 0);
    zona->PonerIndice(0);
    // SetUp made the reduced map before the meadow existed, so it is made again now that the
    // terrain has changed.
    DarMapaReducido(&mundo);

    CTropa* tropa = Miembro(10.5f, 18.5f);
    CTropa* objetivo = Enemigo(18.5f, 18.5f);
    ASSERT_TRUE(tropa && objetivo);
    struct Caso {
        const char* nombre;
        bool aliadoCerca;
        int32_t codigo;
    };
    const Caso casos[] = {
        {"nobody near", false, OT_ATACAR_PRADERA},
        {"an ally within 2 cells", true, OT_ATACAR},
    };
    for (const Caso& caso : casos) {
        // At (19.5, 19.5) the ally is about 1.4 from the target at (18.5, 18.5), close enough to
        // be caught in the fire. In the other case the pointer stays null and goes into the area's
        // list as it is.
        CTropa* aliada = caso.aliadoCerca ? Arqueros(roma, 19.5f, 19.5f) : nullptr;
        Area({tropa, objetivo, aliada});
        // Checks the ground for the case first: the target's cell must have the meadow bit without
        // the grass bit. If the flags were different, a plain attack would say nothing about the
        // ally.
        ASSERT_EQ(CubetaDeCelda(&area, 18, 18)->banderas & (CUBETA_PRADERA | CUBETA_HIERBA),
                  CUBETA_PRADERA);
        auto candidatos = Candidatos({objetivo});
        EXPECT_EQ(Decidir(tropa, candidatos.get(), 1, kOpcionSinRadio, nullptr, &area),
                  POSICIONAMIENTO_ATAQUE)
            << caso.nombre;
        const TOrdenTropa& orden = UltimaOrden(tropa);
        EXPECT_EQ(orden.codigo, caso.codigo) << caso.nombre;
        if (caso.codigo == OT_ATACAR_PRADERA) {
            // The order names the corner of the cell, 18, and not the target's position of 18.5:
            // fire is set to ground, not to a troop.
            EXPECT_EQ(orden.x, 18.0f);
            EXPECT_EQ(orden.z, 18.0f);
            EXPECT_EQ(orden.valor, 0) << "the meadow's index";
        } else {
            EXPECT_EQ(orden.valor, objetivo->DarHandle());
        }
        // The same troop decides again in the next case. An old order or target could otherwise be
        // kept without a new order, and the check would read the earlier one.
        ResetearOrdenesTropa(tropa, true);
        DetenerAtaqueTropa(tropa);
    }
}

TEST_F(PosicionamientoCombateTest, ARammingMachineTakesTheNearestMarkedTargetWithinReachPlus2) {
    CTropa* maquina = Miembro(10.0f, 10.0f);
    CTropa* sinMarca = Enemigo(10.0f, 12.0f);
    CTropa* cerca = Enemigo(10.0f, 21.0f);
    CTropa* borde = Enemigo(10.0f, 24.0f);
    CTropa* fuera = Enemigo(10.0f, 24.5f);
    ASSERT_TRUE(maquina && sinMarca && cerca && borde && fuera);
    // The nearest enemy carries no mark and the nearest marked one comes last, so neither array
    // order nor plain distance gives the expected answer. Shortening the count from 4 to 3 and
    // then 2 takes away cerca and then borde.
    auto candidatos = Candidatos({sinMarca, fuera, borde, cerca});
    for (int i = 1; i < 4; ++i) {
        candidatos[i].marcaA = 1;
    }
    EXPECT_TRUE(ElegirObjetivoMaquinaMovimiento(maquina, candidatos.get(), 4, 16));
    EXPECT_EQ(UltimaOrden(maquina).valor, cerca->DarHandle());
    EXPECT_TRUE(ElegirObjetivoMaquinaMovimiento(maquina, candidatos.get(), 3, 16));
    EXPECT_EQ(UltimaOrden(maquina).valor, borde->DarHandle()) << "14 lies within 12 + 2";

    maquina->DarComportamiento()->PonerObjetivoActual(borde->DarHandle(), false);
    const int32_t ordenes = maquina->DarControl().DarNumOrdenes();
    // The best target is the one it already attacks: the call still returns true but gives no
    // order, as the ordinary decision does.
    EXPECT_TRUE(ElegirObjetivoMaquinaMovimiento(maquina, candidatos.get(), 3, 16));
    EXPECT_EQ(maquina->DarControl().DarNumOrdenes(), ordenes) << "its current target";

    // Of the two left, one is unmarked and the other is 14.5 away, just past 12 + 2. With nothing
    // to choose, the call returns false and also ends the attack in progress.
    EXPECT_FALSE(ElegirObjetivoMaquinaMovimiento(maquina, candidatos.get(), 2, 16));
    EXPECT_EQ(DarObjetivoAtaqueTropa(maquina), -1) << "stopped";
}

TEST_F(PosicionamientoCombateTest, TheMachineVariantAttacksWithoutSearchingCells) {
    CTropa* maquina = Miembro(10.0f, 10.0f);
    CTropa* objetivo = Enemigo(10.0f, 20.0f);
    CTropa* anterior = Enemigo(20.0f, 10.0f);
    ASSERT_TRUE(maquina && objetivo && anterior);
    Area({maquina, objetivo, anterior});
    auto candidatos = Candidatos({objetivo});
    candidatos[0].marcaA = 1;
    TCeldasRecientes recientes;
    (void)recientes.celdas.Anyadir({-100, 1, 1});
    TReservaPosicion reserva;
    reserva.recientes = &recientes;
    Avanzar(80);
    // Set after the 80 ticks and right before the decision, so that the world's updates cannot
    // change it in between.
    maquina->DarComportamiento()->PonerObjetivoActual(anterior->DarHandle(), false);
    const uint8_t sello = area.DarAlcance()->DarSello();
    CPosicionamientoCombateMaquina decision;
    ASSERT_EQ(decision.Init(&cerebro, &grupo, maquina->DarHandle()), 0);
    // The earlier target is noted when Actualizar runs and not in Init, so it still reads -1 here.
    EXPECT_EQ(decision.DarObjetivoInicial(), -1);
    EXPECT_EQ(decision.Actualizar(candidatos.get(), 1, &area, 0, &reserva),
              POSICIONAMIENTO_ATAQUE);
    EXPECT_EQ(decision.DarObjetivoInicial(), anterior->DarHandle());
    // An area is passed and the options do not forbid a search, so the unchanged stamp shows that
    // this variant itself leaves the cells alone.
    EXPECT_EQ(area.DarAlcance()->DarSello(), sello) << "no cell search";
    EXPECT_EQ(UltimaOrden(maquina).valor, objetivo->DarHandle());
    EXPECT_EQ(reserva.ultimoTick, 80);
    // The entry of tick -100 is 180 ticks old and the ordinary decision would have dropped it. The
    // machine updates the tick of the reservation but does not prune the list.
    EXPECT_EQ(recientes.celdas.DarNumElementos(), 1) << "the machine keeps its cells";
}

// Six of Roma's archers against six of Galia's, one decision per tick in turn.
class PosicionamientoDeterminismoTest : public PosicionamientoCombateTest {
protected:
    // Plays a fixed scene and returns its trace: for each step the result code and the bytes of
    // the last order, and at the end the saved bytes of the area. A difference in any decision or
    // in the area's state shows up as a different byte.
    std::vector<uint8_t> Secuencia() {
        std::vector<CTropa*> propias;
        std::vector<CTropa*> enemigas;
        for (int i = 0; i < 6; ++i) {
            propias.push_back(Miembro(4.0f + 3.0f * float(i), 6.0f));
            enemigas.push_back(Enemigo(4.0f + 3.0f * float(i), 20.0f + float(i % 2)));
        }
        EXPECT_EQ(area.Init(&cerebro, {0, 0}, {29, 29}, CAreaCeldas::COBERTURA_1), 0);
        for (size_t i = 0; i < propias.size(); ++i) {
            area.AnyadirTropa(propias[i]);
            area.AnyadirTropa(enemigas[i]);
        }
        auto candidatos = std::make_unique<TCandidatoObjetivo[]>(enemigas.size());
        for (size_t i = 0; i < enemigas.size(); ++i) {
            candidatos[i].id = enemigas[i]->DarHandle();
            candidatos[i].marcaA = static_cast<uint8_t>(i % 2);
        }
        // Each troop has its own memory and reservation, while candidates and area are shared. The
        // choice of one troop therefore affects the ones that decide after it.
        TCeldasRecientes recientes[6];
        TReservaPosicion reservas[6];
        std::vector<uint8_t> huella;
        for (int paso = 0; paso < 20; ++paso) {
            // Rebuilt before each decision, since the troops have moved a tick and the last one
            // may have a new destination. The order is the same as in Area.
            area.Refrescar();
            area.DarInfluencia()->Reconstruir();
            area.DarCubetas()->Reconstruir();
            // The troops take turns: in 20 steps the first two decide four times and the other
            // four three times, so blocks and reservations from earlier turns come into play.
            const int i = paso % 6;
            reservas[i].recientes = &recientes[i];
            huella.push_back(static_cast<uint8_t>(
                Decidir(propias[i], candidatos.get(), 6, 0, &reservas[i], &area)));
            uint8_t orden[kTamOrdenTropa];
            UltimaOrden(propias[i]).EscribirBytes(orden);
            huella.insert(huella.end(), orden, orden + kTamOrdenTropa);
            Avanzar(1);
        }
        // The area's save record is written with this context, which has to know the brain. The
        // file is then read back whole and added to the trace.
        CContextoSerializacion contexto;
        contexto.PonerCerebroIA(&cerebro);
        EXPECT_EQ(prueba::Pasar(ruta, true,
                                [&](CArchivo* archivo) {
                                    return area.Serializar(archivo, &contexto);
                                }),
                  0);
        std::ifstream fichero(ruta, std::ios::binary);
        huella.insert(huella.end(), std::istreambuf_iterator<char>(fichero),
                      std::istreambuf_iterator<char>());
        return huella;
    }
};

TEST_F(PosicionamientoDeterminismoTest, TheSameDecisionsGiveTheSameOrdersAndAreaBytes) {
    const std::vector<uint8_t> primera = Secuencia();
    // The whole world is rebuilt by hand within one test. The framework calls TearDown once more
    // at the end, which matches the second SetUp. Attack orders hold handles, so the new world
    // must also give out the same ones.
    TearDown();
    SetUp();
    const std::vector<uint8_t> segunda = Secuencia();
    // Guards the comparison below: two empty traces would be equal as well and prove nothing.
    ASSERT_GT(primera.size(), 20u * kTamOrdenTropa);
    EXPECT_EQ(primera, segunda);
}

