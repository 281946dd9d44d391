// The siege tower's troops: its states, archers on the places and the others hidden inside, the
// take-out deferred while a troop steps onto the wall, the exit behind or beside the tower, the
// evacuation against the tower's target, the docking point and the save.
#include "structures/OcupacionTorreAsalto.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/ComportamientoTropa.h"
#include "map/Muralla.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/map/PuntoPrueba.h"
#include "tests/structures/EstructurasPrueba.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "troops/ControlTropa.h"
#include "troops/OrdenTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"

namespace {

using prueba::EstructurasPrueba;

// Set as the tower type's maxTropas and used as the number of troops to board, so a fourth troop
// is the first one that must be refused.
constexpr int32_t kLimiteTropas = 3;

// A structure that may be given a carrier, as a garrison is.
class CCuartelPrueba : public CEstructura {
public:
    using CEstructura::PonerOcupacion;
};
// The helper Tropa gives this heading to every troop, not just to the tower. At 0 the tower's
// forward is +x, so "behind" means a smaller x and its places lie along z.
constexpr float kAnguloTorre = 0.0f;

// An assault tower type of three troops with two places beside its centre, an archer type and a
// foot type; the tower of Rome at (16, 16) facing +x.
class OcupacionTorreAsaltoTest : public EstructurasPrueba {
protected:
    // The types are filled in before the tower troop is made from them, and the occupancy pointer
    // is then borrowed from that troop. A test that changes a type later does so for every troop
    // of that type.
    void SetUp() override {
        EstructurasPrueba::SetUp();
        TDefUnidad* torre = CDefinicionesTropaPrueba::Unidad("TORRE", "TORRE_ASALTO", -1, "CUADRO");
        torre->flags |= FLAG_CONTENEDOR;
        torre->capacidadCarga = 1;
        torre->maxTropas = kLimiteTropas;
        torre->distanciaAsalto = 2.0f;
        // Offsets from the tower's centre, in its own frame. With the tower at (16, 16) and
        // heading 0, the place (0, 1) is at (16, 17); the insertion order gives the index DarPlaza
        // takes.
        for (TParFloat plaza : {TParFloat{0.0f, -1.0f}, TParFloat{0.0f, 1.0f}}) {
            ASSERT_EQ(torre->posiciones.Insertar(plaza, -1), 0);
        }
        CDefinicionesTropaPrueba::Unidad("INFANTE", "INFANTERIA", -1, "CUADRO")->categoriaCarga = 1;
        TDefUnidad* arquero = CDefinicionesTropaPrueba::Unidad("ARQUERO", "ARQUERO", -1, "CUADRO");
        arquero->categoriaCarga = 1;
        // Apart from its name and class, this flag is all that sets the archer type apart from the
        // foot type here; both share the same load category.
        arquero->flags |= FLAG_ATACA_DISTANCIA;
        roma = mundo.DarCivilizaciones()[0];
        galia = mundo.DarCivilizaciones()[1];
        tropaTorre = Tropa("TORRE", roma, P(16.0f, 16.0f), 1);
        ocupacion = tropaTorre->DarOcupacion();
        ASSERT_NE(ocupacion, nullptr);
    }
    void TearDown() override {
        // Most tests never save, so the file may not exist; the failure of the removal is then
        // ignored on purpose.
        std::remove(ruta.c_str());
        EstructurasPrueba::TearDown();
    }

    // The check is an EXPECT because a fatal ASSERT can only be used in a function returning void.
    CTropa* Tropa(const char* tipo, CCivilizacion* civilizacion, TVector2D punto,
                  int32_t soldados = 4) {
        CTropa* tropa = mundo.CrearTropa(civilizacion, kAnguloTorre,
                                         CrearVector3(punto.x, 0.0f, punto.z), soldados, tipo,
                                         "CUADRO", false);
        EXPECT_NE(tropa, nullptr);
        return tropa;
    }
    // Puts a new troop of Rome straight into the tower without walking it there. The entry check
    // comes first, so each call also asserts that there is still room: with a limit of three, a
    // fourth call fails the test.
    CTropa* Embarcada(const char* tipo = "INFANTE") {
        CTropa* tropa = Tropa(tipo, roma, P(12.0f, 16.0f));
        EXPECT_TRUE(ocupacion->PuedeEntrar(tropa));
        // The troop's "outside a carrier" flag is cleared by hand before it is put in, since no
        // boarding order runs here to do it.
        tropa->PonerFlags(tropa->DarFlags() & ~kTropaFueraContenedor);
        ocupacion->MeterTropa(tropa, false);
        return tropa;
    }
    // Counts the matches between the handle kept at each place and the handles of the troop's
    // soldiers. For a troop of four with two of them on the two places it gives 2; a place held by
    // another troop's soldier adds nothing.
    int EnPlazas(const CTropa* tropa) const {
        int n = 0;
        for (int32_t i = 0; i < ocupacion->DarNumPlazas(); i++) {
            for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
                n += ocupacion->DarPlaza(i) == nodo->elemento->DarHandle() ? 1 : 0;
            }
        }
        return n;
    }
    // Writes or reads the record through the same context, with the tower troop named as owner in
    // both directions. A loaded occupancy takes its owner from here, which is why the save test
    // can compare it with tropaTorre. Gives 0 on success.
    int Pasar(COcupacion* objeto, bool escribir) {
        CContextoSerializacion contexto;
        contexto.PonerMundo(&mundo);
        contexto.PonerDuenyoEsTropa(1);
        contexto.PonerTropa(tropaTorre);
        return prueba::PasarObjeto(ruta, escribir, objeto, &contexto);
    }

    CDefinicionesTropaPrueba definiciones;
    CCivilizacion* roma = nullptr;
    CCivilizacion* galia = nullptr;
    CTropa* tropaTorre = nullptr;
    COcupacionTorreAsalto* ocupacion = nullptr;  // owned by the tower troop
    std::string ruta = prueba::RutaTemporal("torre_asalto", "torre.gam");
};

TEST_F(OcupacionTorreAsaltoTest, TheTowerTakesUpToItsTroopLimitAndOffersItsThreeOrders) {
    EXPECT_EQ(ocupacion->DarTipo(), OCUPACION_TORRE_ASALTO);
    // Three orders, one bit each: 1 + 2 + 4 = 7.
    EXPECT_EQ(ocupacion->DarMascaraOrdenes(), 7);
    EXPECT_EQ(ocupacion->DarNumPlazas(), 2);
    EXPECT_EQ(ocupacion->DarLimiteTropas(), kLimiteTropas);
    EXPECT_STREQ(ocupacion->DarEstiloSalida(), "EstiloSalidaAbajo");
    // Each pass asserts that the troop may enter, so the refusal that follows can only come from
    // the number already aboard: same type, same civilization, fourth troop.
    for (int i = 0; i < kLimiteTropas; i++) (void)Embarcada();
    EXPECT_FALSE(ocupacion->PuedeEntrar(Tropa("INFANTE", roma, P(12.0f, 12.0f))));
}

// Whoever asks for a carried troop's position is sent to its carrier: a structure gives its
// approach point for the asker, the tower its boarding point; a free troop answers where it
// stands. Left-out outputs are allowed for all.
TEST_F(OcupacionTorreAsaltoTest, ACarriedTroopIsReachedThroughItsCarrier) {
    TDefEstructura* cuartel = Definicion("CUARTEL", 100);
    // The approach point is expected this far from the structure's centre, towards the asker. From
    // (26, 8), with the asker at (26, 20), that is (26, 8 + 3) = (26, 11).
    cuartel->anchoRodeo = 3.0f;
    auto* estructura = new CCuartelPrueba;  // owned by the map
    ASSERT_EQ(estructura->Init(CrearVector3(26.0f, 0.0f, 8.0f), 0.0f, "CUARTEL", "cuartel", &mundo,
                               true),
              0);
    ASSERT_GT(mundo.DarMapa().AnyadirEstructuraPropia(estructura), 0);
    // The occupancy is handed to the structure first and initialised with it afterwards; from then
    // on the structure deletes it, so the test must not.
    auto* suya = new COcupacion;  // owned by the structure
    estructura->PonerOcupacion(suya);
    ASSERT_EQ(suya->InitEstructura(estructura), 0);
    CTropa* enEstructura = Tropa("INFANTE", roma, P(20.0f, 20.0f));
    enEstructura->PonerFlags(enEstructura->DarFlags() & ~kTropaFueraContenedor);
    suya->MeterTropa(enEstructura, false);
    CTropa* enTorre = Embarcada();
    // The troop's target is its link to the carrier: with the tower as target, the troop finds the
    // tower's occupancy. Embarcada does not set it, so it is set here.
    enTorre->PonerObjetivo(tropaTorre);
    CTropa* libre = Tropa("INFANTE", roma, P(6.0f, 7.0f));
    // Shares its x with the structure, so the expected approach point differs from the structure's
    // centre in z alone.
    const CTropa* quien = Tropa("INFANTE", galia, P(26.0f, 20.0f));
    TVector3 embarque{};
    ocupacion->DarPuntoEmbarque(&embarque);

    struct Caso {
        const char* que;
        const CTropa* tropa;
        TVector2D punto;
    };
    const Caso casos[] = {
        {"in a structure", enEstructura, P(26.0f, 11.0f)},
        {"in the tower", enTorre, P(embarque.x, embarque.z)},
        {"free", libre, libre->DarPosicion2D()},
    };
    for (const Caso& caso : casos) {
        // Both outputs start at values no case expects, so a call that leaves them unwritten is
        // caught: the point off the map, the wall id at 7 where -1 is due.
        TVector2D punto = P(-1.0f, -1.0f);
        int idMuralla = 7;
        caso.tropa->DarPosicion(quien, &punto, &idMuralla);
        EXPECT_NEAR(punto.x, caso.punto.x, 1e-4f) << caso.que;
        EXPECT_NEAR(punto.z, caso.punto.z, 1e-4f) << caso.que;
        EXPECT_EQ(idMuralla, -1) << caso.que;
        // These two calls check no value; they only have to return with the outputs, or the asker,
        // left null.
        caso.tropa->DarPosicion(quien, nullptr, nullptr);
        caso.tropa->DarPosicion(nullptr, &punto, nullptr);
    }
    // Guards the test itself: if the troop happened to stand at z = 11, the loop above would pass
    // even when the carrier was never asked.
    EXPECT_NE(enEstructura->DarPosicion2D().z, 11.0f) << "the carrier's answer, not its own";
}

TEST_F(OcupacionTorreAsaltoTest, ANeutralTowerWithTroopsStaysNeutralAndUnloadsNone) {
    CCivilizacion* neutral = mundo.NuevaCivilizacion("NEUTRAL");
    ASSERT_NE(neutral, nullptr);
    neutral->PonerNeutral(true);
    ASSERT_TRUE(mundo.AnyadirCivilizacion(neutral));
    // The tower changes hands before the troop boards, and the troop is still one of Rome's: a
    // neutral tower lets it in.
    tropaTorre->PonerCivilizacion(neutral);
    CTropa* tropa = Embarcada();
    // The take-out is asked for and five updates follow, more than an owned tower needs to change
    // state, so a late reaction would show as well.
    ocupacion->SacarTropas(true);
    for (int t = 0; t < 5; t++) ocupacion->Actualizar();
    EXPECT_EQ(ocupacion->DarEstado(), TORRE_NEUTRAL);
    EXPECT_TRUE(ocupacion->ContieneTropa(tropa));
    // With an owner that is not neutral, a single update is enough to leave the neutral state; the
    // troop stayed aboard throughout.
    tropaTorre->PonerCivilizacion(roma);
    ocupacion->Actualizar();
    EXPECT_EQ(ocupacion->DarEstado(), TORRE_OCUPADA);
}

TEST_F(OcupacionTorreAsaltoTest, ArchersStandOnTheFreePlacesAndFootTroopsHideAtTheTower) {
    CTropa* arqueros = Embarcada("ARQUERO");
    CTropa* infantes = Embarcada("INFANTE");
    ocupacion->Actualizar();  // owned
    ocupacion->Actualizar();  // placed
    ASSERT_EQ(ocupacion->DarEstado(), TORRE_OCUPADA);
    // Four archers for two places: two stand outside and the other two find no place, yet the
    // troop as a whole counts as being on the places.
    EXPECT_EQ(EnPlazas(arqueros), 2) << "as many archers as there are places";
    EXPECT_TRUE(arqueros->DarEnPlazas());
    EXPECT_EQ(EnPlazas(infantes), 0);
    // Hidden soldiers are not left where they boarded, at x = 12: each is flagged as inside and
    // moved to the tower's centre.
    for (auto* nodo = infantes->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        EXPECT_NE(nodo->elemento->DarFlags() & kUnidadDentroContenedor, 0u);
        EXPECT_FLOAT_EQ(nodo->elemento->DarPosicion3D().x, 16.0f);
        EXPECT_FLOAT_EQ(nodo->elemento->DarPosicion3D().z, 16.0f);
    }
    const CUnidad* enPlaza = nullptr;
    // Looks for the soldier by handle, as nothing says which of the four archers took place 1. He
    // is then followed through the move and the turn.
    for (auto* nodo = arqueros->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento->DarHandle() == ocupacion->DarPlaza(1)) enPlaza = nodo->elemento;
    }
    ASSERT_NE(enPlaza, nullptr);
    EXPECT_FLOAT_EQ(enPlaza->DarPosicion3D().z, 17.0f);

    // Moving and turning the tower puts everybody back on it.
    tropaTorre->PonerPosicion3D(CrearVector3(8.0f, 0.0f, 8.0f));
    // A quarter turn takes the offset (0, 1) to (-1, 0), so the soldier on place 1 goes to (8 - 1,
    // 8) = (7, 8), while the hidden troop just follows the centre.
    tropaTorre->PonerAngulo(1.570796f);
    ocupacion->Actualizar();
    EXPECT_NEAR(enPlaza->DarPosicion3D().x, 7.0f, 1e-4);
    EXPECT_NEAR(enPlaza->DarPosicion3D().z, 8.0f, 1e-4);
    EXPECT_FLOAT_EQ(infantes->DarPosicion3D().x, 8.0f);
    EXPECT_FLOAT_EQ(infantes->DarUnidades().DarCabeza()->elemento->DarPosicion3D().z, 8.0f);
}

// The crew's boarding puts the troop on the tower and in: the tower's next placement takes its
// soldiers inside, however the troop stood, and the next troop may board.
TEST_F(OcupacionTorreAsaltoTest, ATroopPutInOnTheTowerIsTakenInsideAndFreesTheEntry) {
    // Made on the tower's very spot and, as the next line asserts, with its heading. No difference
    // of position or angle is left to bring the placement about, and the soldiers must go in all
    // the same.
    CTropa* infantes = Tropa("INFANTE", roma, P(16.0f, 16.0f));
    ASSERT_EQ(infantes->DarAngulo(), tropaTorre->DarAngulo());
    // The entry is held by the troop that is boarding. Setting the id by hand stands for the
    // crew's step; the placement must set it back to -1, or the next troop could not board.
    ocupacion->PonerIdEmbarcando(infantes->DarHandle());
    ocupacion->MeterTropa(infantes, false);
    ocupacion->Actualizar();  // owned
    ocupacion->Actualizar();  // placed
    EXPECT_EQ(infantes->ContarUnidadesEnContenedor(), 4);
    for (auto* nodo = infantes->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        EXPECT_EQ(nodo->elemento->DarIdTropaObjetivo(), tropaTorre->DarHandle());
        EXPECT_NE(nodo->elemento->DarFlags() & kUnidadDentroContenedor, 0u);
    }
    EXPECT_EQ(ocupacion->DarIdEmbarcando(), -1);
    EXPECT_TRUE(ocupacion->PuedeEntrar(Tropa("INFANTE", roma, P(12.0f, 12.0f))));
}

TEST_F(OcupacionTorreAsaltoTest, ATakeOutWhileATroopStepsOntoTheWallWaitsAndThenGoesDown) {
    const CTropa* primera = Embarcada();
    (void)Embarcada();
    ocupacion->Actualizar();
    // Marks which troop goes first, so the test knows whom to expect as the leaving one after the
    // update.
    ocupacion->SeleccionarMarcada(primera->DarHandle(), false);
    ocupacion->SacarTropas(true);
    ocupacion->Actualizar();
    ASSERT_EQ(ocupacion->DarIdSaliendo(), primera->DarHandle()) << "its soldiers step out";
    // The bridge comes down under the leaving troop: a take-out now waits for it.
    ocupacion->CambiarEstiloSalida();
    ocupacion->SacarTropas(true);
    EXPECT_TRUE(ocupacion->TieneSacarAplazado());
    // An update alone must not release the deferred take-out: the leaving troop is still aboard
    // and the style stays up.
    ocupacion->Actualizar();
    EXPECT_TRUE(ocupacion->TieneSacarAplazado());
    EXPECT_TRUE(ocupacion->SaleArriba());
    bool tortuga = false;
    // Ends the first troop's exit by hand. Only the update after it picks up the deferred
    // take-out, which turns the style back to down and marks the remaining troop.
    ocupacion->SacarTropa(primera->DarHandle(), &tortuga);
    ocupacion->Actualizar();
    EXPECT_FALSE(ocupacion->TieneSacarAplazado());
    EXPECT_FALSE(ocupacion->SaleArriba());
    EXPECT_EQ(ocupacion->DarMarcadas().DarNumElementos(), 1) << "the other troop goes down next";
}

TEST_F(OcupacionTorreAsaltoTest, WithTheStyleUpEveryTroopAboardIsMarkedAndATooBigOneIsSplitFirst) {
    // The formation is changed in its definition, not in a copy, and then added to the foot type.
    // It serves as a wall formation with room for two soldiers, half of what the big troop has.
    CDefFormacion* muralla = BuscarDefFormacion("SUELTA");
    ASSERT_NE(muralla, nullptr);
    muralla->flags |= FLAG_MURALLA;
    muralla->maximoUnidades = 2;
    // Boarded by hand instead of through Embarcada, because its type must know the wall formation
    // before the troop goes in.
    CTropa* grande = Tropa("INFANTE", roma, P(12.0f, 16.0f));
    TDefUnidad* tipo = const_cast<TDefUnidad*>(grande->DarDefUnidad());
    ASSERT_NE(tipo->formaciones.Anyadir(muralla), nullptr);
    grande->PonerFlags(grande->DarFlags() & ~kTropaFueraContenedor);
    ocupacion->MeterTropa(grande, false);
    const CTropa* otra = Embarcada("ARQUERO");
    ocupacion->Actualizar();
    ocupacion->CambiarEstiloSalida();
    EXPECT_FALSE(ocupacion->RecolocarAlSalir(grande)) << "four soldiers, a wall formation of two";
    ocupacion->Actualizar();
    EXPECT_EQ(ocupacion->DarMarcadas().DarNumElementos(), 2);
    // Nobody selected the archers: with the style up they are marked just for being aboard, and
    // the flag for letting everyone out is set with it.
    EXPECT_TRUE(ocupacion->EstaMarcada(otra->DarHandle()));
    EXPECT_NE(ocupacion->DarFlags() & kOcupacionSalirTodas, 0u);
}

TEST_F(OcupacionTorreAsaltoTest, TheExitBehindTheTowerTriesEitherSideAndAlwaysGivesAPoint) {
    // Nobody is leaving yet: the least distances hold.
    const float r = 3.0f;
    // With r behind and s to the side, the tower at (16, 16) facing +x tries (13, 16) first, then
    // (13, 19), then (13, 13).
    const float s = 3.0f;
    const TVector2D detras = P(16.0f - r, 16.0f);
    struct Caso {
        const char* nombre;
        std::vector<TVector2D> bloqueados;
        TVector2D esperado;
    };
    const Caso casos[] = {
        {"free behind", {}, detras},
        {"behind blocked", {detras}, P(detras.x, 16.0f + s)},
        {"behind and one side blocked", {detras, P(detras.x, 16.0f + s)},
         P(detras.x, 16.0f - s)},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        std::vector<CTropa*> tapones;
        for (const TVector2D& p : caso.bloqueados) {
            // A troop two cells across blocks the point it stands on.
            tapones.push_back(Tropa("INFANTE", roma, p));
            tapones.back()->PonerFormacion(2.0f, 2.0f);
        }
        TVector3 punto;
        ASSERT_TRUE(ocupacion->CalcularPuntoSalida(&punto));
        EXPECT_NEAR(punto.x, caso.esperado.x, 1e-4);
        EXPECT_NEAR(punto.z, caso.esperado.z, 1e-4);
        // The blocking troops are removed before the next case; left in place, they would block
        // its points too.
        for (CTropa* tapon : tapones) mundo.DestruirTropa(tapon);
    }
    // With the tower at the map's corner every candidate lies off the map: a point is given.
    tropaTorre->PonerPosicion3D(CrearVector3(0.5f, 0.0f, 0.5f));
    TVector3 punto = CrearVector3(-9.0f, 0.0f, -9.0f);
    EXPECT_TRUE(ocupacion->CalcularPuntoSalida(&punto));
}

TEST_F(OcupacionTorreAsaltoTest, EvacuatedTroopsAreSentAgainstTheTowersTargetTroop) {
    CTropa* enemiga = Tropa("INFANTE", galia, P(24.0f, 16.0f));
    CTropa* tropa = Embarcada();
    bool tortuga = false;
    // Without a target nothing is ordered.
    ocupacion->SacarTodas(true);
    ocupacion->SacarTropa(tropa->DarHandle(), &tortuga);
    EXPECT_NE(tropa->DarControl().DarUltimaOrden().codigo, OT_ATACAR);

    // A new troop: the first has already left. The target must be set before SacarTodas, so that
    // it is known when this one goes out.
    tropa = Embarcada();
    ASSERT_NE(tropaTorre->DarComportamiento(), nullptr);
    (void)tropaTorre->DarComportamiento()->PonerObjetivoActual(enemiga->DarHandle(), false);
    ocupacion->SacarTodas(true);
    ocupacion->SacarTropa(tropa->DarHandle(), &tortuga);
    EXPECT_EQ(tropa->DarControl().DarUltimaOrden().codigo, OT_ATACAR);
    EXPECT_EQ(tropa->DarControl().DarUltimaOrden().valor, enemiga->DarHandle());
}

TEST_F(OcupacionTorreAsaltoTest, ATowerDocksOutsideASectionAsAskedAndAgainstItsFaceInside) {
    // A plain section from (10, 4) to (14, 8) facing +z.
    CMuralla muralla;
    const float esquinas[4][2] = {{10, 4}, {14, 4}, {14, 8}, {10, 8}};
    for (int i = 0; i < 4; i++) {
        muralla.esquinas[i] = CrearVector3(esquinas[i][0], 0.0f, esquinas[i][1]);
    }
    // A quarter turn, which faces the section along +z. The tower's docking heading must come out
    // the same in both calls' setting, whatever its own heading of 0.
    muralla.orientacion = 1.570796f;
    TVector2D salida;
    // (20, 20) lies outside the box on both axes, so the point comes back as asked.
    EXPECT_TRUE(ocupacion->PuntoAtraque(P(20.0f, 20.0f), &muralla, &salida));
    EXPECT_FLOAT_EQ(salida.x, 20.0f);
    EXPECT_FLOAT_EQ(ocupacion->DarOrientacionAtraque(), 1.570796f);
    // Inside the box the tower stands off the section's face by its assault distance and 0.2.
    EXPECT_TRUE(ocupacion->PuntoAtraque(P(13.0f, 6.0f), &muralla, &salida));
    EXPECT_NEAR(salida.x, 13.0f, 1e-4);
    EXPECT_NEAR(salida.z, 6.0f - 2.0f - 2.2f, 1e-4);
}

// The carrier orders as the troop controllers run them: each refuses where there is no carrier
// (or nothing to let out), and otherwise reaches the tower's occupancy.
TEST_F(OcupacionTorreAsaltoTest, TheControllersCarrierOrdersReachTheTowerOnlyWhereTheyMay) {
    // A troop that carries nobody and is carried by nobody: all five orders must refuse instead of
    // reaching for an occupancy.
    CControlTropa& suelta = Tropa("INFANTE", roma, P(4.0f, 4.0f))->DarControl();
    EXPECT_FALSE(suelta.SacarTropasContenedor(1));
    EXPECT_FALSE(suelta.MarcarSalidaContenedor());
    EXPECT_FALSE(suelta.AbrirPuenteContenedor());
    EXPECT_FALSE(suelta.SeleccionContenedor(1));
    EXPECT_FALSE(suelta.SeleccionGrupoContenedor(1));

    CControlTropa& control = tropaTorre->DarControl();
    EXPECT_FALSE(control.SacarTropasContenedor(1)) << "nothing aboard";
    CTropa* dentro = Embarcada();
    ocupacion->Actualizar();
    // The style is remembered and compared, so the check holds whichever way the exit starts.
    const bool arriba = ocupacion->SaleArriba();
    EXPECT_TRUE(control.MarcarSalidaContenedor());
    EXPECT_NE(ocupacion->SaleArriba(), arriba);
    EXPECT_TRUE(control.MarcarSalidaContenedor());

    // A carried troop's own controller finds the tower through its target, so the link is set and
    // asserted before the selection order is given.
    dentro->PonerObjetivo(tropaTorre);
    ASSERT_EQ(dentro->DarOcupacionObjetivo(), ocupacion);
    EXPECT_TRUE(dentro->DarControl().SeleccionContenedor(0));
    EXPECT_TRUE(ocupacion->EstaMarcada(dentro->DarHandle()));
    // The same order was refused above with the tower empty; one troop aboard is what makes the
    // difference.
    EXPECT_TRUE(control.SacarTropasContenedor(1));
}

TEST_F(OcupacionTorreAsaltoTest, SaveLoadSaveKeepsTheTowerRecordByteForByte) {
    (void)Embarcada("ARQUERO");
    (void)Embarcada();
    // The first update makes the tower owned and the second fills the places, so the record holds
    // real soldier handles. The style is then turned up, away from the one it starts with, so a
    // load that skipped it would show.
    ocupacion->Actualizar();
    ocupacion->Actualizar();
    ocupacion->CambiarEstiloSalida();
    ASSERT_EQ(Pasar(ocupacion, true), 0);
    // The first save is read into memory at once, because the second one goes to the same path and
    // overwrites it.
    const prueba::TBytesArchivo primera = prueba::Leer(ruta);
    std::unique_ptr<COcupacion> cargada(CrearOcupacion(OCUPACION_TORRE_ASALTO));
    ASSERT_EQ(Pasar(cargada.get(), false), 0);
    // The cast holds because the factory was asked for this very type; the unique_ptr keeps the
    // ownership.
    auto* torre = static_cast<COcupacionTorreAsalto*>(cargada.get());
    EXPECT_EQ(torre->DarDuenyaTropa(), tropaTorre);
    EXPECT_EQ(torre->DarEstado(), TORRE_OCUPADA);
    EXPECT_TRUE(torre->SaleArriba());
    EXPECT_EQ(torre->DarLimiteTropas(), kLimiteTropas);
    EXPECT_EQ(torre->DarPlaza(0), ocupacion->DarPlaza(0));
    ASSERT_EQ(Pasar(cargada.get(), true), 0);
    EXPECT_EQ(prueba::Leer(ruta), primera);
}

}  // namespace
