// Convoy carts: the column of a cart and its guards, the threats it watches, its start and the
// tactic that drives a column of carts only as far as the guided side's troops have gone ahead.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/ListasTropas.h"
#include "ai/groups/ColocacionEscolta.h"
#include "ai/groups/Convoy.h"
#include "ai/tactics/TacticaMostrarRutaCarros.h"
#include "combat/ComportamientoTropa.h"
#include "tests/ai/BatallonPrueba.h"
#include "troops/CerebroTropa.h"

namespace {

// The z shared by the route, the carts and their guards, so positions along the column differ in x
// alone.
constexpr float kFila = 32.0f;
// The damaged-record test looks for this id's four bytes in a saved tactic and uses the next
// number as a route that does not exist.
constexpr int32_t kIdRuta = 4242;

// Tests drive either a lone convoy, built by NuevoConvoy and advanced by Ticks, or a tactic built
// by Carros that steps its own convoys. Both take the same route, and the guided side matters to
// the tactic alone.
class ConvoyTest : public BatallonPrueba {
protected:
    // The base goes first because the route and the civilization are made through its helpers. The
    // nodes are read here, so a derived fixture can replace them in its constructor.
    void SetUp() override {
        BatallonPrueba::SetUp();
        // Carts stand on its nodes, so that each takes the route where it stands.
        std::vector<TVector2D> puntos;
        for (float x : nodosRuta) {
            puntos.push_back(CrearVector2D(x, kFila));
        }
        ruta = RutaMision(kIdRuta, puntos);
        ASSERT_NE(ruta, nullptr);
        // The guided side: the same player as Roma, so never a threat to its carts.
        etruria = Civilizacion("Etruria", "Romanos", 0);
        ASSERT_NE(etruria, nullptr);
    }
    // The convoy and the tactic were given the world and the brain, so they go before the base
    // takes its world down.
    void TearDown() override {
        convoy.reset();
        tactica.reset();
        std::remove(archivo.c_str());
        BatallonPrueba::TearDown();
    }

    // Appends to the caller's list without clearing it and returns the same pointer, so the call
    // can stand as an argument.
    static CLista<int32_t>* Lista(CLista<int32_t>* lista, std::initializer_list<int32_t> ids) {
        for (int32_t id : ids) {
            lista->Anyadir(id);
        }
        return lista;
    }
    // A cart on the route at x with a guard ahead and one behind; Init's answer.
    int NuevoConvoy(float x) {
        carro = Tropa(roma, "VELITE", x, kFila, 8);
        // The guards start 6 to either side of the cart: for x = 20 they stand at 26 and 14.
        delante = Romana(x + 6.0f, kFila);
        detras = Tropa(roma, "SAGITARIO", x - 6.0f, kFila, 8);
        CLista<int32_t> guardias;
        convoy = std::make_unique<CConvoy>();
        // The order in the list decides the places: the first guard becomes the front one, the
        // second the rear one. The list itself is local and ends with this call.
        return convoy->Init(&mundo, cerebro, carro->DarHandle(),
                            Lista(&guardias, {delante->DarHandle(), detras->DarHandle()}), ruta);
    }
    // The world moves first, so the convoy judges positions and deaths of the same tick.
    // NuevoConvoy must have run before.
    void Ticks(int n) {
        for (int i = 0; i < n; i++) {
            mundo.Actualizar();
            convoy->Actualizar();
        }
    }
    // The condition is tested before each tick, so one that already holds costs none, and once
    // more at the end, so one met on the last tick still counts.
    template <class Condicion>
    bool TicksHasta(Condicion condicion, int maxTicks) {
        for (int i = 0; i < maxTicks && !condicion(); i++) {
            Ticks(1);
        }
        return condicion();
    }
    // Index 0 is the front guard. When it dies the survivor moves to index 0, so an index must not
    // be taken as a fixed troop.
    const TGuardiaConvoy* Guardia(int32_t i) const { return convoy->DarColumna().DarGuardia(i); }

    // A cart tactic guiding Etruria with carts at the xs, each without guards, started.
    CTacticaMostrarRutaCarros* Carros(std::initializer_list<float> xs) {
        // Replaces and destroys the tactic of an earlier call. The checks below are EXPECT because
        // ASSERT needs a function that returns void.
        tactica = std::make_unique<CTacticaMostrarRutaCarros>();
        EXPECT_EQ(tactica->Init(cerebro, etruria), 0);
        for (float x : xs) {
            CTropa* nuevo = Tropa(roma, "VELITE", x, kFila, 8);
            // Carts pile up here over several calls, so back() is the newest one.
            carros.push_back(nuevo);
            // A list holding -1 means no guards; AnyadirConvoy refuses an empty list.
            CLista<int32_t> sinGuardias;
            EXPECT_EQ(tactica->AnyadirConvoy(nuevo->DarHandle(), Lista(&sinGuardias, {-1}), ruta),
                      0);
        }
        EXPECT_TRUE(tactica->Start());
        // The fixture keeps ownership: the pointer is good until tactica is reset or replaced.
        return tactica.get();
    }
    // Walks the tactic's list from its head, where carts lie in the order they were added; past
    // the end it gives nullptr.
    CConvoy* Carro(int32_t i) const {
        auto* nodo = tactica->DarConvoyes().DarCabeza();
        for (; nodo && i > 0; i--) {
            nodo = nodo->siguiente;
        }
        return nodo ? nodo->elemento : nullptr;
    }
    // How far the cart's front reaches ahead of its centre.
    static float Alcance(CConvoy* c) {
        // Tests add a chosen clearance to this reach to place a troop ahead, and expect the cart's
        // distance limit to equal that clearance.
        return c->DarRadioCarro() * 0.5f + c->DarLongitudVanguardia();
    }

    // Where the route's nodes lie along the row, eastwards.
    std::vector<float> nodosRuta = {20.0f, 40.0f, 60.0f};
    CRuta* ruta = nullptr;
    CCivilizacion* etruria = nullptr;
    CTropa* carro = nullptr;
    CTropa* delante = nullptr;
    CTropa* detras = nullptr;
    std::unique_ptr<CConvoy> convoy;
    std::unique_ptr<CTacticaMostrarRutaCarros> tactica;
    // Plain pointers to troops of the world: destroying a troop leaves its entry here, so tests
    // that loop must clear the list or read back() alone.
    std::vector<CTropa*> carros;
    std::string archivo = prueba::RutaTemporal("varnholt_convoy", ".sav");
};

// The separation runs from the cart's centre to the guard's centre: the cart's extent on that
// side, 1.54, and the guard's extent facing the cart. With extents of 2 and 1 that is 4.54. The
// complete one adds the guard's far extent and 0.54, giving 6.08 for a far extent of 1.
TEST_F(ConvoyTest, TheFirstGuardLeadsTheSecondClosesTheColumnAtTheGapsTheirBoxesNeed) {
    ASSERT_EQ(NuevoConvoy(20.0f), 0);
    const CColumnaConvoy& columna = convoy->DarColumna();
    ASSERT_EQ(columna.DarNumGuardias(), 2);
    const TExtensionTropa c = DarExtensionTropa(carro);
    const TExtensionTropa d = DarExtensionTropa(delante);
    const TExtensionTropa t = DarExtensionTropa(detras);
    struct TCaso {
        const TGuardiaConvoy* guardia;
        int32_t tipo;
        float direccion;
        float separacion;
        float completa;
    };
    const std::vector<TCaso> casos = {
        {Guardia(0), GUARDIA_CONVOY_DELANTE, 1.0f,
         std::fabs(c.maxX) + 1.54f + std::fabs(d.minX),
         std::fabs(c.maxX) + 1.54f + std::fabs(d.minX) + std::fabs(d.maxX) + 0.54f},
        {Guardia(1), GUARDIA_CONVOY_DETRAS, -1.0f,
         std::fabs(c.minX) + 1.54f + std::fabs(t.maxX),
         std::fabs(c.minX) + 1.54f + std::fabs(t.maxX) + std::fabs(t.minX) + 0.54f},
    };
    for (const TCaso& caso : casos) {
        EXPECT_EQ(caso.guardia->tipo, caso.tipo);
        EXPECT_FLOAT_EQ(caso.guardia->direccion[0], caso.direccion);
        EXPECT_NEAR(caso.guardia->separacion, caso.separacion, 1e-4f) << caso.tipo;
        // Init alone marks the guards as placed; going on the defensive clears the mark, as a
        // later test checks.
        EXPECT_EQ(caso.guardia->colocado, 1);
        const CTropa* guardia = caso.tipo == GUARDIA_CONVOY_DELANTE ? delante : detras;
        // The last argument asks for the complete length, past the guard's far side, instead of
        // the distance between centres.
        EXPECT_NEAR(DarSeparacion(carro, guardia, caso.tipo, true), caso.completa, 1e-4f);
    }
    // The vanguard is as long as the front guard's complete separation, so it covers the guard's
    // whole body and the margin beyond it.
    EXPECT_NEAR(convoy->DarLongitudVanguardia(), casos[0].completa, 1e-4f);
    EXPECT_EQ(convoy->DarIdRetaguardia(), detras->DarHandle());
    // Without a guard there is nothing to measure, and -1 says so.
    EXPECT_FLOAT_EQ(DarSeparacion(carro, nullptr, GUARDIA_CONVOY_DELANTE, false), -1.0f);

    // Heading east: the column's front lies ahead of the front guard and its rear behind the
    // rear guard, on the axis (never beside the last troop).
    TVector2D frente;
    TVector2D trasera;
    ASSERT_TRUE(columna.DarPuntoDelantero(&frente));
    ASSERT_TRUE(columna.DarPuntoTrasero(&trasera));
    const float angulo = carro->DarAngulo();
    // A unit vector along the cart's heading. The dot products below turn an offset into a signed
    // distance along it: positive ahead, negative behind.
    const TVector2D eje = CrearVector2D(std::cos(angulo), std::sin(angulo));
    const float haciaFrente = frente.Diferencia(delante->DarPosicion2D()).ProductoEscalar(eje);
    const float haciaAtras = trasera.Diferencia(detras->DarPosicion2D()).ProductoEscalar(eje);
    EXPECT_NEAR(haciaFrente, DarRadioTropa(delante) + 0.54f, 1e-3f);
    // Negative because the rear point lies behind the rear guard, by its radius and 0.54.
    EXPECT_NEAR(haciaAtras, -(DarRadioTropa(detras) + 0.54f), 1e-3f);
}

// Init answers 1 when it refuses and 0 when it accepts, and a refused convoy must stay inactive.
TEST_F(ConvoyTest, InitRefusesWhatACartCannotStartWith) {
    CTropa* uno = Tropa(roma, "VELITE", 20.0f, kFila, 8);
    std::vector<int32_t> tres;
    // Three live troops, so that the refusal comes from their number and not from a dead handle.
    for (int i = 0; i < 3; i++) {
        tres.push_back(Romana(10.0f + 4.0f * float(i), 10.0f)->DarHandle());
    }
    CLista<int32_t> vacia;
    CLista<int32_t> demasiadas;
    Lista(&demasiadas, {tres[0], tres[1], tres[2]});
    struct TCaso {
        const char* nombre;
        CMundo* mundo;
        int32_t idCarro;
        CLista<int32_t>* guardias;
        CRuta* ruta;
    };
    const std::vector<TCaso> casos = {
        {"no world", nullptr, uno->DarHandle(), &vacia, ruta},
        {"no cart", &mundo, -1, &vacia, ruta},
        {"no list", &mundo, uno->DarHandle(), nullptr, ruta},
        {"no route", &mundo, uno->DarHandle(), &vacia, nullptr},
        {"three guards", &mundo, uno->DarHandle(), &demasiadas, ruta},
        {"a dead cart", &mundo, 987654, &vacia, ruta},
    };
    for (const TCaso& caso : casos) {
        // A new convoy for each case, so nothing left by one refusal can affect the next.
        CConvoy c;
        EXPECT_EQ(c.Init(caso.mundo, cerebro, caso.idCarro, caso.guardias, caso.ruta), 1)
            << caso.nombre;
        EXPECT_FALSE(c.EstaActivo()) << caso.nombre;
    }
}

TEST_F(ConvoyTest, ADeadFrontGuardLeavesTheOtherInFrontAndTheGuardFormsAgain) {
    ASSERT_EQ(NuevoConvoy(20.0f), 0);
    ASSERT_TRUE(convoy->IniciarRuta());
    EXPECT_EQ(convoy->DarEstado(), ST_CONVOY_COLOCACION);
    const int32_t superviviente = detras->DarHandle();
    // The column is not told of the death: it finds the guard missing at its next update, hence
    // the tick.
    mundo.DestruirTropa(delante);
    Ticks(1);
    const CColumnaConvoy& columna = convoy->DarColumna();
    ASSERT_EQ(columna.DarNumGuardias(), 1);
    EXPECT_EQ(Guardia(0)->idTropa, superviviente);
    EXPECT_EQ(Guardia(0)->tipo, GUARDIA_CONVOY_DELANTE);
    EXPECT_FLOAT_EQ(Guardia(0)->direccion[0], 1.0f);
    // The frontal separation must follow the survivor's own box, as the two guards are different
    // troops with different extents.
    EXPECT_FLOAT_EQ(columna.DarSeparacionFrontal(), Guardia(0)->separacion);
    // The follower goes back to positioning, since the survivor has to walk from the rear to the
    // front before the march.
    EXPECT_EQ(convoy->DarSeguidor().DarEstado(), ST_SEGUIDOR_CONVOY_POSICIONANDOSE);
    // With nobody left behind the cart, the cart itself closes the column.
    EXPECT_EQ(convoy->DarIdRetaguardia(), carro->DarHandle());

    // The cart's death ends the convoy even though a guard still lives.
    mundo.DestruirTropa(carro);
    Ticks(1);
    EXPECT_EQ(convoy->DarEstado(), ST_CONVOY_DESTRUIDO);
    EXPECT_STREQ(convoy->DarNombreEstado(), "ST_DESTRUIDO");
}

// A threat is listed while in sight; beyond it, the entry lasts only if the enemy's target is
// another cart of the side.
TEST_F(ConvoyTest, AThreatAttackingAnotherCartOfTheSideStaysListedOutOfSight) {
    ASSERT_EQ(NuevoConvoy(20.0f), 0);
    ASSERT_TRUE(convoy->IniciarRuta());
    CTropa* otroCarro = Tropa(roma, "VELITE", 50.0f, 56.0f, 8);
    struct TCaso {
        bool atacaAliado;
        bool listada;
    };
    for (const TCaso caso : {TCaso{true, true}, TCaso{false, false}}) {
        // At (24, 36) the enemy is about 5.7 from the cart at (20, 32), well placed to be noticed
        // by the first update.
        CTropa* enemiga = Germana(24.0f, kFila + 4.0f);
        // Only the convoy is updated in this test. The world stands still, so the enemy stays
        // where it is put and keeps the target it is given.
        convoy->Actualizar();
        ASSERT_EQ(convoy->DarAmenazas().DarNumVivas(), 1);
        EXPECT_EQ(convoy->DarEstado(), ST_CONVOY_DEFENDIENDO);
        enemiga->PonerPosicion(CrearVector3(56.0f, 0.0f, 60.0f), true, -1, false);
        // The new place is about 45.6 from the cart and about 7.2 from the other cart. The check
        // makes sure it is really out of sight.
        ASSERT_GT(DistanciaTropas(enemiga, carro), float(carro->DarRadioVision()));
        if (caso.atacaAliado) {
            (void)enemiga->DarComportamiento()->PonerObjetivoActual(otroCarro->DarHandle(), false);
        }
        // The idle enemy must be dropped within these updates, and the attacking one must outlast
        // them.
        for (int i = 0; i < 2 * kCuentaAmenaza; i++) {
            convoy->Actualizar();
        }
        EXPECT_EQ(convoy->DarAmenazas().Contiene(enemiga->DarHandle()), caso.listada)
            << caso.atacaAliado;
        mundo.DestruirTropa(enemiga);
        // The dead enemy leaves the list at this update, so the next case starts with no threats.
        convoy->Actualizar();
        EXPECT_EQ(convoy->DarAmenazas().DarNumVivas(), 0);
    }
}

TEST_F(ConvoyTest, AnEnemyInSightStopsTheColumnWhichFacesItAndTakesItsRouteAgainAfterwards) {
    ASSERT_EQ(NuevoConvoy(20.0f), 0);
    ASSERT_TRUE(convoy->IniciarRuta());
    CTropa* enemiga = Germana(20.0f, kFila + 8.0f);
    // One update is enough to go from forming up to defending.
    convoy->Actualizar();
    ASSERT_EQ(convoy->DarEstado(), ST_CONVOY_DEFENDIENDO);
    // The follower is switched off, otherwise it would go on driving the cart along the route
    // during the fight.
    EXPECT_EQ(convoy->DarSeguidor().DarEstado(), ST_SEGUIDOR_CONVOY_INACTIVO);
    EXPECT_TRUE(convoy->DarColumna().HayGuardiaSinColocar()) << "positions saved, places cleared";
    for (int32_t i = 0; i < 2; i++) {
        const CTropa* guardia = i == 0 ? delante : detras;
        // Each guard's own position at the alarm is saved, not its ideal place in the column.
        EXPECT_FLOAT_EQ(Guardia(i)->posicionGuardada[0], guardia->DarPosicion2D().x) << i;
        EXPECT_NE(guardia->DarCerebro()->DarFlags() & CEREBRO_DEFENSIVO, 0u) << i;
    }
    mundo.DestruirTropa(enemiga);
    // The return is not immediate, so the convoy gets up to 200 ticks; it then forms up again
    // before it marches.
    ASSERT_TRUE(TicksHasta([&] { return convoy->DarEstado() != ST_CONVOY_DEFENDIENDO; }, 200));
    EXPECT_EQ(convoy->DarEstado(), ST_CONVOY_COLOCACION);
}

TEST_F(ConvoyTest, ArrancarSendsTheCartToItsRoutePointWhenTheFrontGuardFacesAway) {
    ASSERT_EQ(NuevoConvoy(20.0f), 0);
    ASSERT_TRUE(convoy->IniciarRuta());
    struct TCaso {
        float giro;
        bool aproximar;
    };
    // Angles in radians off the cart's heading: 0.02, about 1 degree, still counts as facing the
    // same way, while 0.2, about 11 degrees, does not.
    for (const TCaso caso : {TCaso{0.02f, false}, TCaso{0.2f, true}}) {
        delante->PonerOrientacion(carro->DarAngulo() + caso.giro, true);
        convoy->Arrancar();
        EXPECT_EQ(carro->DarCerebro()->DarAproximando(), caso.aproximar) << caso.giro;
        // Whichever way the guard faces, Arrancar leaves the convoy forming up and the cart
        // halted, with the direct start noted.
        EXPECT_EQ(convoy->DarEstado(), ST_CONVOY_COLOCACION);
        EXPECT_TRUE(convoy->DarArranqueDirecto());
        EXPECT_TRUE(carro->DarCerebro()->EstaDetenido());
    }
}

TEST_F(ConvoyTest, ACartRunsOnlyAsFarAsTheGuidedTroopsAheadLeaveRoomFor) {
    struct TCaso {
        float delanteDeAlcance;
        bool corre;
    };
    // The gap to the guided troops is 8: 7.5 beyond the reach holds the cart, 10.5 lets it run
    // 10.5.
    for (const TCaso caso : {TCaso{7.5f, false}, TCaso{10.5f, true}}) {
        CTacticaMostrarRutaCarros* t = Carros({20.0f});
        CConvoy* c = Carro(0);
        const float alcance = Alcance(c);
        // The guided troop is placed from the cart's front, not its centre: with a reach of 0.5 it
        // would stand at 28 or at 31.
        CTropa* guiada = Tropa(etruria, "LEGIONARIO", 20.0f + alcance + caso.delanteDeAlcance,
                               kFila, 8);
        const CCerebroTropa* cerebroCarro = carros.back()->DarCerebro();
        // An active distance limit is the sign that the cart was let go. The held case has to go
        // through 20 steps without one.
        EXPECT_EQ(PasosHasta(t, [&] { return cerebroCarro->HayLimiteActivo(); }, 20), caso.corre)
            << caso.delanteDeAlcance;
        if (caso.corre) {
            EXPECT_EQ(c->DarEstado(), ST_CONVOY_CUSTODIANDO);
            // The limit is the whole clearance of 10.5; the gap of 8 decides whether to run and is
            // not subtracted.
            EXPECT_NEAR(cerebroCarro->DarLimiteDistancia(), caso.delanteDeAlcance, 0.05f);
        } else {
            EXPECT_NE(c->DarEstado(), ST_CONVOY_CUSTODIANDO) << c->DarNombreEstado();
            EXPECT_TRUE(cerebroCarro->EstaDetenido());
            EXPECT_FLOAT_EQ(carros.back()->DarPosicion2D().x, 20.0f);
        }
        // The troops go before the next case, which puts its own cart at the same spot on the
        // route.
        mundo.DestruirTropa(guiada);
        mundo.DestruirTropa(carros.back());
        tactica.reset();
    }
}

TEST_F(ConvoyTest, WithNoGuidedTroopNearTheSecondCartFollowsTheFirstKeepingTheGapToCarts) {
    struct TCaso {
        float primero;
        bool corre;
    };
    // The reach is about half a cell: 4.3 ahead lies within the gap of 4, 20 ahead does not.
    for (const TCaso caso : {TCaso{24.3f, false}, TCaso{40.0f, true}}) {
        // The cart ahead is added first, so Carro(0) leads and both Carro(1) and carros.back() are
        // the follower.
        CTacticaMostrarRutaCarros* t = Carros({caso.primero, 20.0f});
        CConvoy* segundo = Carro(1);
        const CCerebroTropa* cerebroCarro = carros.back()->DarCerebro();
        EXPECT_EQ(PasosHasta(t, [&] { return cerebroCarro->HayLimiteActivo(); }, 20), caso.corre)
            << caso.primero;
        // The question is whether the second argument is behind the first, so swapping the carts
        // must turn the answer round.
        EXPECT_TRUE(EstaDetras(Carro(0), segundo, &mundo)) << caso.primero;
        EXPECT_FALSE(EstaDetras(segundo, Carro(0), &mundo)) << caso.primero;
        if (caso.corre) {
            // The room is counted from the follower's front to the leader's centre: 40 - 20 - 0.5
            // gives about 19.5.
            EXPECT_NEAR(cerebroCarro->DarLimiteDistancia(),
                        caso.primero - 20.0f - Alcance(segundo), 0.05f);
        }
        for (CTropa* tropa : carros) {
            mundo.DestruirTropa(tropa);
        }
        // Without this the next case's loop would destroy these troops a second time.
        carros.clear();
        tactica.reset();
    }
}

TEST_F(ConvoyTest, CartsAreAddedAndRemovedByTheirTroop) {
    CTacticaMostrarRutaCarros* t = Carros({20.0f});
    CLista<int32_t> vacia;
    CLista<int32_t> guardias;
    // The -1 entry makes this list acceptable, so the calls that use it fail for their other
    // argument.
    Lista(&guardias, {-1});
    EXPECT_EQ(t->AnyadirConvoy(-1, &guardias, ruta), 1);
    EXPECT_EQ(t->AnyadirConvoy(carros[0]->DarHandle(), &vacia, ruta), 1);
    EXPECT_EQ(t->AnyadirConvoy(carros[0]->DarHandle(), nullptr, ruta), 1);
    EXPECT_EQ(t->AnyadirConvoy(carros[0]->DarHandle(), &guardias, nullptr), 1);
    EXPECT_EQ(t->AnyadirConvoy(987654, &guardias, ruta), 1) << "no such troop";
    // The refused calls must leave no half-made convoy in the list.
    EXPECT_EQ(t->DarConvoyes().DarNumElementos(), 1);
    EXPECT_EQ(t->QuitarConvoy(-1), 1);
    EXPECT_EQ(t->QuitarConvoy(987654), 1);
    EXPECT_EQ(t->QuitarConvoy(carros[0]->DarHandle()), 0);
    EXPECT_EQ(t->DarConvoyes().DarNumElementos(), 0);
    t->PonerRangoCercaniaARuta(7.0f);
    EXPECT_FLOAT_EQ(t->DarRangoCercania(), 7.0f);
    // Setting the closeness range must leave the detection range at its default.
    EXPECT_FLOAT_EQ(t->DarRangoDeteccion(), kRangoDeteccionCarros);
    EXPECT_STREQ(t->GetName(), "CTacticaMostrarRutaCarros");
    // The caller owns the tactic made by type. The damaged-record test loads into one made this
    // way.
    std::unique_ptr<CTactica> porTipo(CrearTacticaPorTipo(TACTICA_MOSTRAR_RUTA_CARROS));
    ASSERT_NE(porTipo, nullptr);
    EXPECT_STREQ(porTipo->GetName(), "CTacticaMostrarRutaCarros");
}

// Leaves the tactic in mid-march, so that saving meets moving carts, guards with places and active
// followers. Its carts are reached through Carro(i), since carros stays empty here.
class ConvoyGuardadoTest : public ConvoyTest {
protected:
    // Two carts with their guards marching behind a guided troop that waits at the route's end.
    void SetUp() override {
        ConvoyTest::SetUp();
        tactica = std::make_unique<CTacticaMostrarRutaCarros>();
        ASSERT_EQ(tactica->Init(cerebro, etruria), 0);
        for (float x : posiciones) {
            CTropa* nuevo = Tropa(roma, "VELITE", x, kFila, 8);
            CLista<int32_t> guardias;
            // With carts at 36 and 16 the guards stand at 42 and 30, and at 22 and 10, so the two
            // columns do not overlap.
            Lista(&guardias, {Romana(x + 6.0f, kFila)->DarHandle(),
                              Tropa(roma, "SAGITARIO", x - 6.0f, kFila, 8)->DarHandle()});
            ASSERT_EQ(tactica->AnyadirConvoy(nuevo->DarHandle(), &guardias, ruta), 0);
        }
        Tropa(etruria, "LEGIONARIO", 58.0f, kFila, 8);
        ASSERT_TRUE(tactica->Start());
        // On the march: both carts formed up, guarded and going.
        ASSERT_TRUE(AvanzarCarros([&] {
            return Carro(0)->DarEstado() == ST_CONVOY_CUSTODIANDO &&
                   Carro(1)->DarEstado() == ST_CONVOY_CUSTODIANDO &&
                   !EstaTropaQuieta(Carro(1)->DarColumna().DarCarro());
        }));
    }
    // Where the carts stand on the route at first, head first.
    std::vector<float> posiciones = {36.0f, 16.0f};
    template <class Condicion>
    bool AvanzarCarros(Condicion condicion) {
        // At most 1200 steps, one at a time, so the march stops at the first step where the
        // condition holds.
        for (int i = 0; i < 1200 && !condicion(); i++) {
            Pasos(tactica.get(), 1);
        }
        return condicion();
    }
    // The offset of the first run of the bytes equal to the pattern; the size when none is.
    static size_t Buscar(const prueba::TBytesArchivo& bytes, const std::vector<uint8_t>& patron) {
        // Written as a sum because the sizes are unsigned: subtracting a pattern longer than the
        // file would wrap round to a huge bound.
        for (size_t i = 0; i + patron.size() <= bytes.size(); i++) {
            if (std::equal(patron.begin(), patron.end(), bytes.begin() + long(i))) {
                return i;
            }
        }
        return bytes.size();
    }
    // Lowest byte first, as the record stores it: 4242 becomes 0x92, 0x10, 0, 0. The unsigned cast
    // keeps the shift well defined for negative values.
    static std::vector<uint8_t> Entero(int32_t valor) {
        std::vector<uint8_t> b;
        for (size_t k = 0; k < 4; k++) {
            b.push_back(uint8_t(uint32_t(valor) >> (8 * k)));
        }
        return b;
    }
    // Overwrites four bytes in place and keeps the file's length. It checks no bounds, so the
    // offset must leave room for all four.
    static void Poner(prueba::TBytesArchivo* bytes, size_t desde, int32_t valor) {
        for (size_t k = 0; k < 4; k++) {
            (*bytes)[desde + k] = uint8_t(uint32_t(valor) >> (8 * k));
        }
    }
};

TEST_F(ConvoyGuardadoTest, TheHeadCartReachesTheRoutesEndWithAGuardAheadAndOneBehind) {
    const CTropa* cabeza = Carro(0)->DarColumna().DarCarro();
    const CTropa* segundo = Carro(1)->DarColumna().DarCarro();
    const float salida = segundo->DarPosicion2D().x;
    // The route's last node is at 60, and half a cell short of it counts as arrived.
    ASSERT_TRUE(AvanzarCarros([&] { return cabeza->DarPosicion2D().x >= 59.5f; }));
    const CColumnaConvoy& columna = Carro(0)->DarColumna();
    const CTropa* vanguardia = columna.DarTropa(*columna.DarGuardia(0));
    const CTropa* retaguardia = columna.DarTropa(*columna.DarGuardia(1));
    ASSERT_NE(vanguardia, nullptr);
    ASSERT_NE(retaguardia, nullptr);
    const float x = cabeza->DarPosicion2D().x;
    EXPECT_GT(vanguardia->DarPosicion2D().x, x + 2.0f);
    EXPECT_LT(retaguardia->DarPosicion2D().x, x - 2.0f);
    for (const CTropa* tropa : {cabeza, vanguardia, retaguardia}) {
        EXPECT_NEAR(tropa->DarPosicion2D().z, kFila, 0.5f);
    }
    // The second cart marched too, and keeps behind the head's rear guard.
    EXPECT_GE(segundo->DarPosicion2D().x - salida, 15.0f);
    EXPECT_LT(segundo->DarPosicion2D().x, retaguardia->DarPosicion2D().x);
}

// The same with a third cart at the column's tail, each cart short of a node of its own.
class ConvoyTresCarrosTest : public ConvoyGuardadoTest {
protected:
    // The constructor runs before SetUp, which reads both vectors. Each cart starts 4 short of a
    // node: 40 before 44, 24 before 28 and 8 before 12.
    ConvoyTresCarrosTest() {
        nodosRuta = {12.0f, 28.0f, 44.0f, 60.0f};
        posiciones = {40.0f, 24.0f, 8.0f};
    }
};

TEST_F(ConvoyTresCarrosTest, AtTheRoutesEndEveryCartStaysBehindTheRearGuardOfTheOneAhead) {
    const auto quietos = [&] {
        for (int32_t i = 0; i < 3; i++) {
            if (!EstaTropaQuieta(Carro(i)->DarColumna().DarCarro())) {
                return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(AvanzarCarros([&] {
        // The head's position is needed too: carts that have all paused for a moment earlier on
        // the route would otherwise pass as arrived.
        return Carro(0)->DarColumna().DarCarro()->DarPosicion2D().x >= 59.5f && quietos();
    }));
    for (int32_t i = 1; i < 3; i++) {
        const CColumnaConvoy& ante = Carro(i - 1)->DarColumna();
        // This id would be the cart's own if its rear guard were gone, so the check does not
        // depend on a guard index.
        const CTropa* retaguardia = DarTropa(&mundo, ante.DarIdRetaguardia());
        ASSERT_NE(retaguardia, nullptr) << "cart " << i;
        const CTropa* carroI = Carro(i)->DarColumna().DarCarro();
        const CColumnaConvoy& columna = Carro(i)->DarColumna();
        const CTropa* vanguardia = columna.DarTropa(*columna.DarGuardia(0));
        ASSERT_NE(vanguardia, nullptr) << "cart " << i;
        // It keeps the gap to carts behind the rear guard ahead, its own front guard between.
        const float trasera = retaguardia->DarPosicion2D().x;
        // The cart's centre must be at least the gap behind: with a gap of 4 and the rear guard at
        // 54, it may stand at 50 at most.
        EXPECT_LE(carroI->DarPosicion2D().x + kSeparacionCarroCarros, trasera) << "cart " << i;
        EXPECT_LT(vanguardia->DarPosicion2D().x, trasera) << "cart " << i;
        EXPECT_LT(carroI->DarPosicion2D().x, vanguardia->DarPosicion2D().x) << "cart " << i;
    }
}

TEST_F(ConvoyGuardadoTest, TwoCartsMidMarchSaveLoadAndSaveTheSameBytes) {
    ASSERT_EQ(tactica->DarConvoyes().DarNumElementos(), 2);
    ComprobarIdaYVueltaTactica(tactica.get(), archivo);
}

TEST_F(ConvoyGuardadoTest, DamagedRecordsAreRefused) {
    const prueba::TBytesArchivo bytes = GuardarRegistro(tactica.get(), archivo);
    // The guided civilization's reference (presence, index), then the cart count, 2.
    std::vector<uint8_t> patron = {1};
    for (uint8_t b : Entero(etruria->DarIndice())) {
        patron.push_back(b);
    }
    for (uint8_t b : Entero(2)) {
        patron.push_back(b);
    }
    // The + 1 skips the presence mark, so the offset names the index and the count follows 4 bytes
    // later. If nothing matches, the result passes the end and the check below fails.
    const size_t civilizacion = Buscar(bytes, patron) + 1;
    const size_t ruta = Buscar(bytes, Entero(kIdRuta));
    ASSERT_LT(civilizacion, bytes.size());
    ASSERT_LT(ruta, bytes.size());
    struct TCaso {
        const char* nombre;
        size_t desde;
        int32_t valor;
    };
    // The last case's offset is the file's size, which no overwrite can use; the loop takes it as
    // the sign to cut the file short.
    const std::vector<TCaso> casos = {
        {"an unknown civilization", civilizacion, 99},
        {"carts beyond the bytes left", civilizacion + 4, 0x7FFFFFF0},
        {"an unknown route", ruta, kIdRuta + 1},
        {"truncated", bytes.size(), 0},
    };
    for (const TCaso& caso : casos) {
        // Each case damages its own copy, so it carries a single fault.
        prueba::TBytesArchivo malos = bytes;
        if (caso.desde < malos.size()) {
            Poner(&malos, caso.desde, caso.valor);
        } else {
            // Six bytes are cut from the end, so the load runs out of data after a sound
            // beginning.
            malos.resize(malos.size() - 6);
        }
        std::unique_ptr<CTactica> leida(CrearTacticaPorTipo(TACTICA_MOSTRAR_RUTA_CARROS));
        // Any answer but 0 is a refusal. The tactic is then destroyed in whatever state the failed
        // load left it.
        EXPECT_NE(CargarRegistro(leida.get(), archivo, malos), 0) << caso.nombre;
    }
}

}  // namespace
