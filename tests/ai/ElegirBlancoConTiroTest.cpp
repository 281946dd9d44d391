// The line-of-fire choice of a ranged troop in the behaviour world: Roma's archers (range 12, so
// they look 14 cells far) stand at (4, 10) and shoot east along z = 10, or north-east, at
// Galia's troops; Roma's and Etruria's troops are their friends. Troops stand one cell apart a
// soldier, so a troop on the line is always crossed.
#include "ai/tactics/ElegirBlancoConTiro.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/PosicionamientoCombateDistancia.h"
#include "ai/groups/Batallon.h"
#include "ai/groups/HuecoEnemigo.h"
#include "combat/ComportamientoTropa.h"
#include "structures/Estructura.h"
#include "structures/Puerta.h"
#include "tests/ai/EstructuraDuenyaPrueba.h"
#include "tests/ai/TropasIAPrueba.h"

namespace {

// One bit per player, all set, so visibility never decides a case unless the test lowers it on
// purpose.
constexpr uint16_t kVistaTodos = 0xFFFF;
constexpr float kXTirador = 4.0f;
constexpr float kZLinea = 10.0f;

// A gate owned by the side the test gives, without a fortress.
class CPuertaPrueba : public CPuerta {
public:
    CCivilizacion* DarCivilizacion() const override { return duenya; }
    // Not owned; null until the test sets it.
    CCivilizacion* duenya = nullptr;
};

class ElegirBlancoConTiroTest : public TropasIAPrueba {
protected:
    void SetUp() override {
        // The base class goes first: the world and the sides used below come from it.
        TropasIAPrueba::SetUp();
        cerebro.PonerCivilizacion(roma);
        cerebro.PonerMundo(&mundo);
        arco.tipo = TIPO_DISTANCIA;
        arco.rangoMax = 12.0f;
        // The definition points at the fixture's own arco, so a test may still change the weapon
        // through that member.
        tiradores.armaDistancia = &arco;
        tiradores.flags = FLAG_MOVIBLE;
        tiradores.movilidad = MOVILIDAD_MOVIL;
        // A soldier a cell: the troops have a body for the line to cross.
        for (CDefFormacion* formacion : {&tiradores, &armada}) {
            formacion->amplitudC = 1.0f;
            formacion->amplitudF = 1.0f;
        }
        // The brain already has its side and world when the group is given it.
        ASSERT_EQ(grupo.Init(&mundo, &cerebro, roma), 0);
        tirador = NuevaTropa(roma, kXTirador, kZLinea);
        ASSERT_NE(tirador, nullptr);
        tirador->PonerDefFormacion(&tiradores);
        tirador->PonerMascaraVisibilidad(kVistaTodos);
        grupo.AnyadirTropa(tirador->DarHandle());
    }
    void TearDown() override {
        // The reverse of SetUp: the group ends while the world it was started on is still there.
        grupo.End();
        TropasIAPrueba::TearDown();
    }

    // n soldiers of the side at (x, z), seen by every player, with a body of at least a cell.
    CTropa* Tropa(CCivilizacion* civilizacion, float x, float z, int32_t n) {
        // May be null, which is why the tests assert on their troops before using them.
        CTropa* tropa = NuevaTropa(civilizacion, x, z, n);
        if (tropa) {
            tropa->PonerMascaraVisibilidad(kVistaTodos);
            EXPECT_GE(tropa->DarAnchoFormacion(), 1.0f);
        }
        return tropa;
    }
    // A structure of the side at (x, z) that Roma's player sees, on the map's sectors.
    CEstructuraDuenyaPrueba* Estructura(CCivilizacion* duenyo, float x, float z) {
        // Held by pointer, so the raw pointers handed out stay good when the vector grows; they
        // end with QuitarEstructuras.
        estructuras.push_back(std::make_unique<CEstructuraDuenyaPrueba>());
        CEstructuraDuenyaPrueba* estructura = estructuras.back().get();
        LevantarEstructuraDuenya(estructura, &mundo, duenyo, x, z);
        estructura->PonerMascaraVisibilidad(kVistaTodos);
        estructura->PonerVista(roma->DarJugador(), kEstructuraVisibleAhora | kEstructuraVista, 100);
        mundo.DarMapa().AnyadirEstructuraASector(estructura);
        return estructura;
    }
    void QuitarEstructuras() {
        for (const auto& estructura : estructuras) {
            // The map is given the handle and position of a living structure, so each must leave
            // its sector before clear() destroys it. A test that calls Estructura has to call this
            // before it ends.
            mundo.DarMapa().QuitarEstructuraDeSector(estructura->DarHandle(),
                                                     estructura->DarPosicion2D());
        }
        estructuras.clear();
    }

    // Visible slots over the entities, in order.
    static std::unique_ptr<THuecoEnemigo[]> Huecos(const std::vector<const CEnte*>& entes) {
        auto huecos = std::make_unique<THuecoEnemigo[]>(entes.size());
        for (size_t i = 0; i < entes.size(); ++i) {
            // The slot's number is its place in the list, and the choice reports nothing but
            // orders, so the tests tell targets apart by handle.
            huecos[i].indice = int32_t(i);
            huecos[i].idEnemigo = entes[i]->DarHandle();
            huecos[i].visible = 1;
        }
        return huecos;
    }

    // Init reads the shooter's present target, so a test that wants one must set it before this
    // call. The slots are built here and dropped afterwards; use the positioning directly to look
    // at them.
    bool Elegir(const std::vector<const CEnte*>& blancos) {
        CPosicionamientoCombateDistancia posicionamiento;
        EXPECT_EQ(posicionamiento.Init(&cerebro, &grupo, tirador->DarHandle()), 0);
        auto huecos = Huecos(blancos);
        return ElegirBlancoConTiro(posicionamiento, huecos.get(), int32_t(blancos.size()));
    }

    const TOrdenTropa& UltimaOrden() const { return tirador->DarControl().DarUltimaOrden(); }
    // The tests compare this count before and after a choice: an unchanged count means no order
    // was given, even when the last order still names the same target.
    int32_t NumOrdenes() const { return tirador->DarControl().DarNumOrdenes(); }

    TDefArma arco;
    CDefFormacion tiradores;
    CBatallon grupo;
    CTropa* tirador = nullptr;
    std::vector<std::unique_ptr<CEstructuraDuenyaPrueba>> estructuras;
};

// --- walking one line ---

TEST_F(ElegirBlancoConTiroTest, ALineCountsWhatItEntersNearestFirstUpToTheFirstStructure) {
    // Where these troops stand does not matter here: the obstacles below are placed by hand and
    // use them for their ids, from which the count gets side and soldiers.
    CTropa* amigos12 = Tropa(roma, 0.0f, 0.0f, 12);
    CTropa* aliados4 = Tropa(etruria, 0.0f, 2.0f, 4);
    CTropa* enemigos4 = Tropa(galia, 0.0f, 4.0f, 4);
    CTropa* enemigos9 = Tropa(galia, 0.0f, 6.0f, 9);
    CTropa* caidos = Tropa(roma, 0.0f, 8.0f, 4);
    CEstructuraDuenyaPrueba* suya = Estructura(galia, 2.0f, 0.0f);
    CEstructuraDuenyaPrueba* nuestra = Estructura(roma, 2.0f, 2.0f);
    ASSERT_TRUE(amigos12 && aliados4 && enemigos4 && enemigos9 && caidos);
    // Read before the troop is destroyed, as the pointer is no longer usable after that.
    const int32_t idCaidos = caidos->DarHandle();
    mundo.DestruirTropa(caidos);

    // Obstacles by hand on the line from (0, 0) to (20, 0): x is where along it they stand.
    auto tropa = [](const CEnte* ente, float x, bool enemigo) {
        // The fields are x, z, squared radius, id, enemy, troop, and whether the shot passes
        // through. A null entity gives id -1, a troop that is gone.
        return TObstaculoTiro{x, 0.0f, 1.0f, ente ? ente->DarHandle() : -1,
                              uint8_t(enemigo ? 1 : 0), 1, 1};
    };
    auto estructura = [](const CEnte* ente, float x, bool enemiga) {
        // The same circle, but neither a troop nor passed through: the walk ends at it.
        return TObstaculoTiro{x, 0.0f, 1.0f, ente->DarHandle(), uint8_t(enemiga ? 1 : 0), 0, 0};
    };
    struct Caso {
        const char* nombre;
        std::vector<TObstaculoTiro> obstaculos;
        // In order: weight of friends, weight of enemies, own structures, enemy structures.
        TCuentaTiro esperada;
    };
    // First case: friends of 12 and 4 weigh 5 + 4 = 9, enemies of 9 and 4 also 5 + 4 = 9. Fourth
    // case: by distance the walk meets the enemy of 4 at 5 and the enemy building at 10, then
    // stops, so neither the building at 12 nor the troop at 15 counts. In the sixth, the last
    // circle has radius 2 around x = 0.5 and so holds the shooter itself. In the last, the circle
    // at 21 with radius 1 touches the end at 20.
    const Caso casos[] = {
        {"a troop weighs its soldiers, at most 5",
         {tropa(amigos12, 6.0f, false), tropa(aliados4, 8.0f, false), tropa(enemigos9, 15.0f, true),
          tropa(enemigos4, 18.0f, true)},
         {9, 9, 0, 0}},
        {"a dead troop weighs nothing", {tropa(nullptr, 6.0f, false)}, {0, 0, 0, 0}},
        {"a dead troop by its old id", {TObstaculoTiro{6.0f, 0.0f, 1.0f, idCaidos, 0, 1, 1}},
         {0, 0, 0, 0}},
        {"the first structure ends the walk, whatever the list's order",
         {tropa(enemigos9, 15.0f, true), estructura(suya, 10.0f, true),
          tropa(enemigos4, 5.0f, true), estructura(nuestra, 12.0f, false)},
         {0, 4, 0, 1}},
        {"a structure counts by its owner, not by the obstacle's flag",
         {estructura(nuestra, 10.0f, true)},
         {0, 0, 1, 0}},
        {"behind the shooter, past the target, beside the line or around the shooter",
         {tropa(enemigos4, -3.0f, true), tropa(enemigos4, 23.0f, true),
          TObstaculoTiro{10.0f, 3.0f, 1.0f, enemigos4->DarHandle(), 1, 1, 1},
          TObstaculoTiro{0.5f, 0.0f, 4.0f, enemigos9->DarHandle(), 1, 1, 1}},
         {0, 0, 0, 0}},
        {"a circle the segment only touches at its end is entered",
         {tropa(enemigos4, 21.0f, true)},
         {0, 4, 0, 0}},
    };
    for (const Caso& caso : casos) {
        // The 7s show that the function clears the count first instead of adding to what is there.
        TCuentaTiro cuenta{7, 7, 7, 7};
        ContarLineaTiro(tirador, CrearVector2D(0.0f, 0.0f), CrearVector2D(20.0f, 0.0f),
                        caso.obstaculos, &cuenta);
        EXPECT_EQ(cuenta.pesoAliado, caso.esperada.pesoAliado) << caso.nombre;
        EXPECT_EQ(cuenta.pesoEnemigo, caso.esperada.pesoEnemigo) << caso.nombre;
        EXPECT_EQ(cuenta.estructurasAliadas, caso.esperada.estructurasAliadas) << caso.nombre;
        EXPECT_EQ(cuenta.estructurasEnemigas, caso.esperada.estructurasEnemigas) << caso.nombre;
    }
    // The list holds friends and enemies and the count starts at 7 again, so a sum of 0 means that
    // the early way out clears the weights too.
    TCuentaTiro cuenta{7, 7, 7, 7};
    ContarLineaTiro(tirador, CrearVector2D(3.0f, 3.0f), CrearVector2D(3.0f, 3.0f),
                    casos[0].obstaculos, &cuenta);
    EXPECT_EQ(cuenta.pesoEnemigo + cuenta.pesoAliado, 0) << "a line of no length crosses nothing";
    QuitarEstructuras();
}

TEST_F(ElegirBlancoConTiroTest, TheObstaclesAreTheLowNearbyTroopsAndTheSeenOwnedStructures) {
    // Seen from the shooter at (4, 10) these two stand 4 and 8 cells east, well within its look of
    // 14.
    CTropa* amigos = Tropa(roma, 8.0f, 10.0f, 12);
    CTropa* enemigos = Tropa(galia, 12.0f, 10.0f, 4);
    CTropa* lejos = Tropa(galia, 19.0f, 10.0f, 4);
    CTropa* alto = Tropa(galia, 10.0f, 14.0f, 4);
    CTropa* justo = Tropa(galia, 4.0f, 14.0f, 4);
    ASSERT_TRUE(amigos && enemigos && lejos && alto && justo);
    // The limit itself is already too high: 0.5 is left out and 0.49 is kept. Both troops are near
    // enough, so height alone parts them.
    alto->PonerPosicion3D(CrearVector3(10.0f, 0.5f, 14.0f));
    justo->PonerPosicion3D(CrearVector3(4.0f, 0.49f, 14.0f));
    CEstructuraDuenyaPrueba* galos = Estructura(galia, 6.0f, 6.0f);
    CEstructuraDuenyaPrueba* sinVista = Estructura(galia, 6.0f, 8.0f);
    // Takes back the sight that Estructura gave Roma; the building at (6, 6) stays seen for
    // comparison.
    sinVista->PonerVista(roma->DarJugador(), 0, 0);
    // These gates live on the stack, outside the fixture's list, so QuitarEstructuras does not
    // take them off the map.
    CPuertaPrueba cerrada;
    CPuertaPrueba abierta;
    for (CPuertaPrueba* puerta : {&cerrada, &abierta}) {
        // The qualified name runs the base structure's Init itself, not a version overridden
        // further down.
        ASSERT_EQ(puerta->CEstructura::Init(&mundo), 0);
        puerta->duenya = galia;
        puerta->PonerVida(100);
        // Both gates are within reach, 7.2 and 6.3 cells away, and set up alike, so being open is
        // the one difference that matters.
        puerta->PonerPosicion3D(CrearVector3(10.0f, 0.0f, puerta == &cerrada ? 6.0f : 8.0f));
        puerta->PonerVista(roma->DarJugador(), kEstructuraVisibleAhora | kEstructuraVista, 100);
        mundo.DarMapa().AnyadirEstructuraASector(puerta);
    }
    // Openness is kept per player: the gate is open as Roma's player sees it.
    abierta.PonerAbiertaVista(roma->DarJugador(), true);

    std::vector<TObstaculoTiro> obstaculos;
    ListarObstaculosTiro(tirador, &obstaculos);
    // The pointer found goes into the vector, so the list must not change while it is used.
    auto buscar = [&](const CEnte* ente) -> const TObstaculoTiro* {
        for (const TObstaculoTiro& obstaculo : obstaculos) {
            if (obstaculo.id == ente->DarHandle()) {
                return &obstaculo;
            }
        }
        return nullptr;
    };
    EXPECT_EQ(buscar(tirador), nullptr) << "not the shooter itself";
    EXPECT_EQ(buscar(lejos), nullptr) << "15 cells away, past 12 + 2";
    EXPECT_EQ(buscar(alto), nullptr) << "at the height limit";
    EXPECT_EQ(buscar(sinVista), nullptr) << "a structure Roma has not seen";
    EXPECT_EQ(buscar(&abierta), nullptr) << "a gate open to Roma";
    ASSERT_NE(buscar(justo), nullptr) << "just under the height limit";

    const TObstaculoTiro* amigo = buscar(amigos);
    ASSERT_NE(amigo, nullptr);
    // A troop's circle has half the larger side of its formation as radius, and the obstacle keeps
    // it squared.
    const float radio = 0.5f * std::max(amigos->DarAnchoFormacion(), amigos->DarFondoFormacion());
    EXPECT_EQ(amigo->x, 8.0f);
    EXPECT_EQ(amigo->z, 10.0f);
    EXPECT_FLOAT_EQ(amigo->radio2, radio * radio);
    EXPECT_EQ(amigo->enemigo, 0);
    EXPECT_EQ(amigo->tropa, 1);
    // Troops weigh on a line but let it go on; the structures below have 0 here and end it.
    EXPECT_EQ(amigo->atraviesa, 1);
    const TObstaculoTiro* enemigo = buscar(enemigos);
    ASSERT_NE(enemigo, nullptr);
    EXPECT_EQ(enemigo->enemigo, 1);

    const TObstaculoTiro* estructura = buscar(galos);
    ASSERT_NE(estructura, nullptr);
    EXPECT_FLOAT_EQ(estructura->radio2, 0.25f) << "no definition: radius 0, plus 0.5";
    EXPECT_EQ(estructura->enemigo, 1);
    EXPECT_EQ(estructura->tropa, 0);
    EXPECT_EQ(estructura->atraviesa, 0);
    const TObstaculoTiro* puerta = buscar(&cerrada);
    ASSERT_NE(puerta, nullptr) << "a closed gate stops arrows";
    EXPECT_EQ(puerta->atraviesa, 0);
    // Done by hand before the gates go out of scope, or the map's sectors would keep entries for
    // destroyed objects.
    for (CPuerta* p : {&cerrada, &abierta}) {
        mundo.DarMapa().QuitarEstructuraDeSector(p->DarHandle(), p->DarPosicion2D());
    }
    QuitarEstructuras();
}

// --- choosing the target ---

TEST_F(ElegirBlancoConTiroTest, TheShooterTakesTheSlotWithTheBestAcceptableLine) {
    // What stands where: friends, enemies and buildings; slots name enemies by their place in
    // the list. A target at (16, 10) lies 12 cells east, one at (12, 18) as far north-east.
    enum TPieza { AMIGOS, ALIADOS, ENEMIGOS, ESTRUCTURA_ENEMIGA, ESTRUCTURA_PROPIA };
    struct TColocada {
        TPieza pieza;
        float x;
        float z;
        // Not used for buildings, which the cases give as 0.
        int32_t soldados;
    };
    struct Caso {
        const char* nombre;
        std::vector<TColocada> piezas;
        // Places in piezas, in slot order: {1, 0} offers the second piece first, which matters
        // when two lines are worth the same.
        std::vector<int> huecos;
        int actual;     // the piece the shooter fights at the start, -1 none
        // True with atacada at -1 means that the shooter keeps the target it has and gets no
        // order. False means no line was acceptable.
        bool respuesta;
        int atacada;    // the piece of the new attack order, -1 none
    };
    // A line is worth its enemies minus its friends, and an enemy building counts 5. It is refused
    // below zero: 5 - 5 passes, 4 - 5 does not. The present target adds 3 when compared: in the
    // case better by 2, the east gives 5 + 5 = 10 against 4 + 4 + 3 = 11 and loses; in the next, 4
    // + 4 = 8 meets 5 + 3 = 8 and, being first, stays. When the present target comes first it is
    // remembered as 4, not 7, so a later line worth 5 beats it.
    const Caso casos[] = {
        {"a friendly troop of 12 weighs 5: an enemy of 5 outweighs it",
         {{AMIGOS, 10, 10, 12}, {ENEMIGOS, 16, 10, 5}}, {1}, -1, true, 1},
        {"an enemy of 4 does not", {{AMIGOS, 10, 10, 12}, {ENEMIGOS, 16, 10, 4}}, {1}, -1,
         false, -1},
        {"two friendly troops of 12 make any line unacceptable",
         {{AMIGOS, 8, 10, 12}, {ALIADOS, 12, 10, 12}, {ENEMIGOS, 16, 10, 16}}, {2}, -1, false,
         -1},
        {"a building first ends the count: the friends behind it are not weighed",
         {{ESTRUCTURA_ENEMIGA, 9, 10, 0}, {AMIGOS, 12, 10, 12}, {ENEMIGOS, 16, 10, 4}}, {2}, -1,
         true, 2},
        {"an own building on the line rejects it",
         {{ESTRUCTURA_PROPIA, 9, 10, 0}, {ENEMIGOS, 16, 10, 4}}, {1}, -1, false, -1},
        {"equal lines: the first slot", {{ENEMIGOS, 16, 10, 4}, {ENEMIGOS, 12, 18, 4}}, {1, 0},
         -1, true, 1},
        {"equal lines: the present target keeps its bonus of 3",
         {{ENEMIGOS, 16, 10, 4}, {ENEMIGOS, 12, 18, 4}}, {0, 1}, 1, true, -1},
        {"a line better by 2 loses to the present target",
         {{ENEMIGOS, 10, 10, 5},
          {ENEMIGOS, 16, 10, 5},
          {ENEMIGOS, 8, 14, 4},
          {ENEMIGOS, 12, 18, 4}},
         {1, 3},
         3,
         true,
         -1},
        {"one better by 3 wins: a tie keeps the best so far",
         {{ENEMIGOS, 10, 10, 4}, {ENEMIGOS, 16, 10, 4}, {ENEMIGOS, 12, 18, 5}}, {1, 2}, 2, true,
         1},
        {"the best so far is weighed without its bonus",
         {{ENEMIGOS, 16, 10, 5}, {ENEMIGOS, 12, 18, 4}}, {1, 0}, 1, true, 0},
        {"an enemy building first on the line is worth 5, and ends it",
         {{ESTRUCTURA_ENEMIGA, 14, 10, 0}, {ENEMIGOS, 16, 10, 5}, {ENEMIGOS, 12, 18, 4}}, {2, 1},
         -1, true, 1},
        {"out of reach", {{ENEMIGOS, 19, 10, 4}}, {0}, -1, false, -1},
    };
    for (const Caso& caso : casos) {
        std::vector<const CEnte*> piezas;
        std::vector<CTropa*> tropas;
        for (const TColocada& colocada : caso.piezas) {
            // Friends of the two kinds differ in side, so the cases also show that Etruria's
            // troops weigh like Roma's own.
            CCivilizacion* lado = colocada.pieza == AMIGOS    ? roma
                                  : colocada.pieza == ALIADOS ? etruria
                                                              : galia;
            if (colocada.pieza == ESTRUCTURA_ENEMIGA || colocada.pieza == ESTRUCTURA_PROPIA) {
                // Buildings go into piezas but not into tropas, as they are removed in another way
                // at the end. Each piece must be added here once, in order, because the cases name
                // pieces by index.
                piezas.push_back(Estructura(colocada.pieza == ESTRUCTURA_PROPIA ? roma : galia,
                                            colocada.x, colocada.z));
                continue;
            }
            tropas.push_back(Tropa(lado, colocada.x, colocada.z, colocada.soldados));
            piezas.push_back(tropas.back());
        }
        std::vector<const CEnte*> blancos;
        for (int indice : caso.huecos) {
            blancos.push_back(piezas[size_t(indice)]);
        }
        // Set before Elegir, whose Init picks it up as the present target.
        if (caso.actual >= 0) {
            tirador->DarComportamiento()->PonerObjetivoActual(
                piezas[size_t(caso.actual)]->DarHandle(), false);
        }
        // Taken after the setup, so that just the choice's own orders are counted.
        const int32_t ordenes = NumOrdenes();
        EXPECT_EQ(Elegir(blancos), caso.respuesta) << caso.nombre;
        if (caso.atacada >= 0) {
            EXPECT_EQ(NumOrdenes(), ordenes + 1) << caso.nombre;
            EXPECT_EQ(UltimaOrden().codigo, OT_ATACAR) << caso.nombre;
            EXPECT_EQ(UltimaOrden().valor, piezas[size_t(caso.atacada)]->DarHandle())
                << caso.nombre;
        } else {
            EXPECT_EQ(NumOrdenes(), ordenes) << caso.nombre << ": no new order";
        }
        // One shooter serves all cases. It drops its fight before the troops are destroyed, so the
        // next case starts without a target and without the bonus for it.
        tirador->DarComportamiento()->DejarDeAtacar(true);
        tirador->DarComportamiento()->PonerObjetivoActual(-1, false);
        for (CTropa* tropa : tropas) {
            mundo.DestruirTropa(tropa);
        }
        QuitarEstructuras();
    }
}

TEST_F(ElegirBlancoConTiroTest, AnEnemyAboveTheShootersReachIsNoObstacleOnOtherLines) {
    // Both lines cross an enemy of 4 on the way; the northern one stands on a rise.
    CTropa* este = Tropa(galia, 16.0f, 10.0f, 4);
    CTropa* norte = Tropa(galia, 4.0f, 22.0f, 5);
    CTropa* delante = Tropa(galia, 10.0f, 10.0f, 4);
    CTropa* enAlto = Tropa(galia, 4.0f, 16.0f, 4);
    ASSERT_TRUE(este && norte && delante && enAlto);
    // Above the limit of 0.5, so this troop is not listed as an obstacle.
    enAlto->PonerPosicion3D(CrearVector3(4.0f, 0.6f, 16.0f));
    // East: 4 + 4. North: 5 alone, as the enemy on the rise is not counted.
    EXPECT_TRUE(Elegir({norte, este}));
    // 8 against 5, although the northern slot comes first.
    EXPECT_EQ(UltimaOrden().valor, este->DarHandle());
    enAlto->PonerPosicion3D(CrearVector3(4.0f, 0.4f, 16.0f));
    // The first choice left the eastern troop as target. With its bonus of 3 that line would be
    // worth 4 + 4 + 3 = 11 and beat the northern 9, hiding what the test is after.
    tirador->DarComportamiento()->PonerObjetivoActual(-1, false);
    EXPECT_TRUE(Elegir({norte, este}));
    EXPECT_EQ(UltimaOrden().valor, norte->DarHandle()) << "4 + 5 on the ground";
}

TEST_F(ElegirBlancoConTiroTest, AnEnemyTheShooterCannotSeeFromWhereItStandsIsNoTarget) {
    // In the open the eastern line would win, 5 against 4, so choosing the other one can come from
    // the forest alone.
    CTropa* este = Tropa(galia, 16.0f, 10.0f, 5);
    CTropa* norte = Tropa(galia, 12.0f, 18.0f, 4);
    ASSERT_TRUE(este && norte);
    // Checked before the forest is laid, so the blocked answer further down is known to come from
    // it.
    EXPECT_FALSE(LineaBloqueadaEntreTropas(tirador, este));
    // Closed forest across the eastern line, and the shooter outside it.
    for (int z = 8; z <= 12; z++) {
        // A copy of the cell: changing its words has no effect on the map until PonerCasilla puts
        // it back.
        TCasillaLogica bosque = mundo.DarMapa().DarCasilla(10, z);
        for (uint32_t& palabra : bosque.palabra) {
            palabra = PonerTipoTerreno(palabra, BOSQUE_CERRADO);
        }
        mundo.DarMapa().PonerCasilla(z, 10, bosque);
    }
    EXPECT_TRUE(LineaBloqueadaEntreTropas(tirador, este));
    // A missing troop on either side counts as blocked, so a caller need not test for null first.
    EXPECT_TRUE(LineaBloqueadaEntreTropas(tirador, nullptr));
    EXPECT_TRUE(LineaBloqueadaEntreTropas(nullptr, este));
    EXPECT_TRUE(Elegir({este, norte}));
    EXPECT_EQ(UltimaOrden().valor, norte->DarHandle()) << "the better line is hidden";
}

TEST_F(ElegirBlancoConTiroTest, WithoutALineABusyShooterIsStoppedAndAnIdleOneLeftAlone) {
    // The friends weigh 5 against the enemy's 4, so the eastern line is refused at -1.
    CTropa* amigos = Tropa(roma, 10.0f, 10.0f, 12);
    CTropa* enemigos = Tropa(galia, 16.0f, 10.0f, 4);
    CTropa* invisibles = Tropa(galia, 12.0f, 18.0f, 4);
    ASSERT_TRUE(amigos && enemigos && invisibles);
    auto huecos = Huecos({enemigos, invisibles});
    // The north-eastern line is clear and would be taken at 4; the slot's flag alone rules it out,
    // although the troop itself is visible to all.
    huecos[1].visible = 0;
    CPosicionamientoCombateDistancia posicionamiento;

    ASSERT_EQ(posicionamiento.Init(&cerebro, &grupo, tirador->DarHandle()), 0);
    // Idle shooter: the answer is false and nothing is ordered, not even a stop.
    const int32_t ordenes = NumOrdenes();
    EXPECT_FALSE(ElegirBlancoConTiro(posicionamiento, huecos.get(), 2));
    EXPECT_EQ(NumOrdenes(), ordenes);
    EXPECT_TRUE(EstaTropaQuieta(tirador));

    ASSERT_TRUE(tirador->OrdenAtacar(enemigos, 0, 0));
    ASSERT_EQ(DarObjetivoAtaqueTropa(tirador), enemigos->DarHandle());
    // Init has to run again, since the positioning keeps the target it read when it was started.
    ASSERT_EQ(posicionamiento.Init(&cerebro, &grupo, tirador->DarHandle()), 0);
    EXPECT_EQ(posicionamiento.DarObjetivoActual(), enemigos->DarHandle());
    // With the bonus, -1 would become 2 and pass, so the line is judged acceptable before the
    // bonus is added.
    EXPECT_FALSE(ElegirBlancoConTiro(posicionamiento, huecos.get(), 2))
        << "its own target gets no bonus when the line is unacceptable";
    EXPECT_EQ(DarObjetivoAtaqueTropa(tirador), -1) << "stopped";
}

TEST_F(ElegirBlancoConTiroTest, AMachineBetweenTwoLoadsKeepsItsFight) {
    // The unit type has to be defined before NuevaTropa can create a troop of it by name.
    CDefinicionesTropaPrueba::Unidad("BALLESTA", "BALLESTA_MOVIL", -1, "CUADRO");
    CTropa* ballesta = NuevaTropa(roma, 4.0f, 4.0f, 4, "BALLESTA");
    CTropa* enemigos = Tropa(galia, 12.0f, 4.0f, 4);
    ASSERT_TRUE(ballesta && enemigos);
    ASSERT_NE(ballesta->DarComportamiento(), nullptr);
    ballesta->PonerDefFormacion(&tiradores);
    // Precondition of the test: a machine that may not change its target yet.
    ASSERT_FALSE(ballesta->DarComportamiento()->PuedeCambiarObjetivo()) << "nothing loaded";
    CPosicionamientoCombateDistancia posicionamiento;
    // No group is given here; the choice of target works from the troop and the slots.
    ASSERT_EQ(posicionamiento.Init(&cerebro, nullptr, ballesta->DarHandle()), 0);
    auto huecos = Huecos({enemigos});
    const int32_t ordenes = ballesta->DarControl().DarNumOrdenes();
    // The enemy is 8 cells east with nothing between, so a ready shooter would be ordered to
    // attack. The answer is true all the same, which keeps the caller from moving the machine or
    // ending its fight.
    EXPECT_TRUE(ElegirBlancoConTiro(posicionamiento, huecos.get(), 1));
    EXPECT_EQ(ballesta->DarControl().DarNumOrdenes(), ordenes);
}

// --- the ranged positioning ---

TEST_F(ElegirBlancoConTiroTest, AShooterWithALineAttacksFromWhereItStands) {
    CTropa* enemigos = Tropa(galia, 16.0f, 10.0f, 4);
    ASSERT_NE(enemigos, nullptr);
    auto huecos = Huecos({enemigos});
    TCeldasRecientes recientes;
    TReservaPosicion reserva{-5, &recientes};
    CPosicionamientoCombateDistancia posicionamiento;
    ASSERT_EQ(posicionamiento.Init(&cerebro, &grupo, tirador->DarHandle()), 0);
    // The shooter starts with no target, so the attack below comes from the slots.
    EXPECT_EQ(posicionamiento.DarObjetivoActual(), -1);
    EXPECT_EQ(posicionamiento.Actualizar(huecos.get(), 1, nullptr, 0, &reserva),
              POSICIONAMIENTO_ATAQUE);
    EXPECT_EQ(UltimaOrden().codigo, OT_ATACAR);
    EXPECT_EQ(UltimaOrden().valor, enemigos->DarHandle());
    // Attacking from the spot marks the reserve with the world's present tick, though the troop
    // does not move.
    EXPECT_EQ(reserva.ultimoTick, mundo.DarTicks());
    EXPECT_EQ(huecos[0].entes.DarNumElementos(), 0) << "the slot is not the positioning's";

    // Started again to read the target that the attack order has just given the shooter.
    ASSERT_EQ(posicionamiento.Init(&cerebro, &grupo, tirador->DarHandle()), 0);
    EXPECT_EQ(posicionamiento.DarObjetivoActual(), enemigos->DarHandle()) << "kept";
    const int32_t ordenes = NumOrdenes();
    EXPECT_EQ(posicionamiento.Actualizar(huecos.get(), 1, nullptr, 0, &reserva),
              POSICIONAMIENTO_ATAQUE);
    EXPECT_EQ(NumOrdenes(), ordenes) << "its present target: no new order, no move";
    // The destination is still the shooter's own column: finding a line skips the search for a
    // position.
    EXPECT_EQ(DarDestinoTropa(tirador).x, kXTirador);
}

TEST_F(ElegirBlancoConTiroTest, WithoutALineTheTroopIsPositionedOverTheSlots) {
    // The friends hide the enemy from the line of fire, not from the positioning's target
    // choice, which takes it and notes the shooter in its slot.
    CTropa* amigos = Tropa(roma, 10.0f, 10.0f, 12);
    CTropa* enemigos = Tropa(galia, 15.0f, 10.0f, 4);
    ASSERT_TRUE(amigos && enemigos);
    auto huecos = Huecos({enemigos});
    (void)huecos[0].entes.Anyadir(amigos->DarHandle());
    CPosicionamientoCombateDistancia posicionamiento;
    ASSERT_EQ(posicionamiento.Init(&cerebro, &grupo, tirador->DarHandle()), 0);
    // No reserve is passed here, which the positioning accepts. The enemy stands 11 cells away,
    // within the bow's 12.
    EXPECT_EQ(posicionamiento.Actualizar(huecos.get(), 1, nullptr, kOpcionSinRadio, nullptr),
              POSICIONAMIENTO_ATAQUE);
    EXPECT_EQ(UltimaOrden().valor, enemigos->DarHandle());
    // The friend noted beforehand stays at the head and the shooter is added behind it, so the
    // order of arrival is kept.
    ASSERT_EQ(huecos[0].entes.DarNumElementos(), 2);
    EXPECT_EQ(huecos[0].entes.DarCabeza()->elemento, amigos->DarHandle());
    EXPECT_EQ(huecos[0].entes.DarCola()->elemento, tirador->DarHandle());

    CPosicionamientoCombateDistancia sinMiembro;
    // On Roma's side but never added to the group. Init still succeeds; it is Actualizar that
    // turns the troop away.
    CTropa* suelta = Tropa(roma, 4.0f, 20.0f, 4);
    ASSERT_EQ(sinMiembro.Init(&cerebro, &grupo, suelta->DarHandle()), 0);
    EXPECT_EQ(sinMiembro.Actualizar(huecos.get(), 1, nullptr, 0, nullptr), POSICIONAMIENTO_NADA)
        << "not a member of the group";
}

TEST_F(ElegirBlancoConTiroTest, SlotsBecomeCandidatesFlagForFlag) {
    // Slot 0 is left as created, to show what an unused slot turns into: id -1 and flags at 0.
    auto huecos = std::make_unique<THuecoEnemigo[]>(2);
    huecos[1].indice = 1;
    huecos[1].idEnemigo = 77;
    (void)huecos[1].entes.Anyadir(5);
    huecos[1].visible = 1;
    huecos[1].combatiendo = 1;
    // No slots give a null array, so a caller has to check before indexing.
    EXPECT_EQ(CandidatosDeHuecos(huecos.get(), 0), nullptr);
    auto candidatos = CandidatosDeHuecos(huecos.get(), 2);
    ASSERT_NE(candidatos, nullptr);
    EXPECT_EQ(candidatos[0].id, -1);
    EXPECT_EQ(candidatos[0].marcaA, 0);
    EXPECT_EQ(candidatos[1].reservado, 1);
    EXPECT_EQ(candidatos[1].id, 77);
    EXPECT_EQ(candidatos[1].marcaA, 1) << "visible";
    EXPECT_EQ(candidatos[1].marcaB, 1) << "fighting";
    // The attackers already noted in the slot go along with it, so the positioning sees who is
    // fighting that enemy.
    ASSERT_EQ(candidatos[1].atacantes.DarNumElementos(), 1);

    (void)candidatos[1].atacantes.Anyadir(9);
    (void)candidatos[0].atacantes.Anyadir(8);
    // Writes the attackers back from candidates to slots. The 5 was in both lists, and slot 1 must
    // end with two entries, 5 and 9, not with 5 twice.
    DevolverAtacantes(candidatos.get(), huecos.get(), 2);
    ASSERT_EQ(huecos[1].entes.DarNumElementos(), 2);
    EXPECT_EQ(huecos[1].entes.DarCola()->elemento, 9);
    // A slot that began without attackers receives those added to its candidate as well.
    ASSERT_EQ(huecos[0].entes.DarNumElementos(), 1);
    EXPECT_EQ(huecos[0].entes.DarCabeza()->elemento, 8);
}

}  // namespace
