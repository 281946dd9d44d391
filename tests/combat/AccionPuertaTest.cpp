// The ram: the points in front of a gate, one blow per charge down to the gate's fall and the
// drive through it, a second ram that waits its turn, a gate that opens during the run-up, a
// structure that is not a gate brought down, and the save.
#include "combat/actions/AccionPuerta.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Texto.h"
#include "combat/actions/FabricaAcciones.h"
#include "defs/DefEstructura.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "movement/MovimientoTropa.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "movement/presentation/EmisorSonidosTropa.h"
#include "structures/Puerta.h"
#include "tests/combat/MundoComportamientos.h"
#include "troops/ControlTropa.h"
#include "troops/OrdenTropa.h"
#include "world/NombresInternos.h"

namespace {

// Batters gates and houses with a ram whose movement is faked: the test places the troop and its
// machine where the action wants them, marks them as arrived and calls Actualizar. Each charge
// goes from the run-up step to the run, the strike and back to the run-up, until the structure
// falls or the gate opens. The action registers its troop in the structure's list of attackers,
// and a second ram waits until that entry is gone. The helpers Acercarse and Carga assert this
// sequence on the way, so the tests mostly check results.
constexpr int32_t kVidaPuerta = 100;
// Against 100 hit points the life goes 60, 20, 0, so the third blow is the fatal one.
constexpr int32_t kDanyoAriete = 40;

TVector2D P(float x, float z) { return CrearVector2D(x, z); }

// A troop emitter that counts the strike cues.
class CEmisorGolpes : public CEmisorSonidosTropa {
public:
    void GolpePuerta() override { golpes++; }
    int32_t DarTipo() const override { return EMISOR_ARIETE; }
    int golpes = 0;
};

// Roma's rams (four soldiers of the type "ARIETE", the first one the machine, whose weapon deals
// 40 against buildings) against a gate "PORTON" of 100 hit points that takes buildings' damage
// in full, or a house "CASA" that does the same.
class AccionPuertaTest : public MundoComportamientos {
protected:
    void SetUp() override {
        MundoComportamientos::SetUp();
        TDefUnidad* ariete = CDefinicionesTropaPrueba::Unidad("ARIETE", "ARIETE", -1, "CUADRO");
        // The type only points at the fixture's weapon, which therefore has to outlive its use in
        // a test.
        ariete->armaEspecial = &armaAriete;
        armaAriete.danyo.edificio = kDanyoAriete;
        Definicion("PORTON", "PUERTA");
        Definicion("CASA", "ATACABLE");
        // The planner finds the place a waiting ram backs off to; one test ends it again to show
        // that backing off works without it.
        ASSERT_EQ(mundo.DarPlanificadorGrupos().Init(&mundo.DarMapa(), &mundo), 0);
    }
    void TearDown() override {
        // The actions refer to troops and structures of the world, so they are destroyed before
        // the base class takes that world down.
        acciones.clear();
        MundoComportamientos::TearDown();
    }

    static void Definicion(const char* nombre, const char* tipo) {
        auto* definicion = CrearDefinicion<TDefEstructura>();
        // The defaults come first, since they would overwrite the name, type, life and defence set
        // below.
        ASSERT_EQ(definicion->PonerValoresPorDefecto(), 0);
        CopiarTextoCortado(definicion->nombre, sizeof definicion->nombre, nombre);
        definicion->tipo = InternarNombre(tipo);
        definicion->vida = kVidaPuerta;
        definicion->defensas->edificio = 100;
        DarListaDefEstructuras()->Anyadir(definicion);
    }
    // A structure owned by the map that Roma's player sees.
    template <class T>
    T* Estructura(const char* definicion, TVector2D punto, float angulo) {
        auto* estructura = new T;
        // EXPECT and not ASSERT, because gtest's fatal checks return without a value and this
        // helper returns a pointer.
        EXPECT_EQ(estructura->Init(CrearVector3(punto.x, 0.0f, punto.z), angulo, definicion,
                                   definicion, &mundo, true),
                  0);
        EXPECT_GT(mundo.DarMapa().AnyadirEstructuraPropia(estructura), 0);
        // Gives Roma's player a current view of the structure with its real life. The action goes
        // by what the player knows, as the tests with an opened gate show.
        estructura->PonerVista(roma->DarJugador(), kEstructuraVisibleAhora | kEstructuraVista,
                               estructura->DarVida());
        return estructura;
    }
    CPuerta* Puerta(TVector2D punto = P(20, 20)) { return Estructura<CPuerta>("PORTON", punto, 0); }
    // A ram troop at the point whose first soldier is its machine, with a counting emitter.
    CTropa* Ariete(TVector2D punto) {
        CTropa* tropa = Tropa(roma, punto.x, "ARIETE");
        // The base helper is only given x, so the troop is placed again with both coordinates.
        tropa->Colocar(punto, true);
        // The first soldier serves as the machine; without this id the action finishes.
        tropa->PonerIdMaquina(Soldado(tropa)->DarHandle());
        Soldado(tropa)->Colocar(punto.x, punto.z);
        tropa->PonerEmisor(new CEmisorGolpes);
        return tropa;
    }
    CAccionPuerta* Embestir(CTropa* tropa, CEstructura* estructura) {
        // The vector may grow while a test holds several actions, but each one is a separate heap
        // object, so the returned pointers stay good until the vector is cleared.
        acciones.push_back(std::make_unique<CAccionPuerta>());
        EXPECT_EQ(acciones.back()->Iniciar(tropa, estructura), 0);
        return acciones.back().get();
    }
    // The troop and its machine stand at the point and have arrived.
    static void Llegar(CTropa* tropa, TVector2D punto, TVector2D maquina) {
        tropa->Colocar(punto, true);
        Soldado(tropa)->Colocar(maquina.x, maquina.z);
        // Standing at the point is not enough: the action takes the resting state as the sign that
        // the move is over.
        tropa->DarControl().PonerEstado(ESTADO_QUIETO);
    }
    static TVector2D UltimoDestino(const CTropa* tropa) {
        const TOrdenTropa& orden = tropa->DarControl().DarUltimaOrden();
        return P(orden.x, orden.z);
    }
    static int Golpes(const CTropa* tropa) {
        // Only valid for troops made by Ariete, whose emitter is known to be the counting one.
        return static_cast<CEmisorGolpes*>(tropa->DarEmisor())->golpes;
    }
    // From the run-up point: the run, the blow, lingering at the strike point, the strike and the
    // way back. False when the action finished on the way, as it does with the fatal blow.
    static bool Carga(CAccionPuerta* accion, CTropa* tropa) {
        const TVector2D carrerilla = accion->DarPuntoCarrerilla();
        const TVector2D golpe = accion->DarPuntoGolpe();
        Llegar(tropa, carrerilla, carrerilla);
        EXPECT_FALSE(accion->Actualizar());
        EXPECT_EQ(accion->DarPaso(), PASO_ARIETE_CARGA);
        // Almost there: the troop's point within 0.5 of the strike point, the machine not on it.
        tropa->Colocar(golpe.Sumar(P(0.3f, 0.0f)), true);
        Soldado(tropa)->Colocar(golpe.x + 0.3f, golpe.z);
        for (int lingering = 0; lingering < 3; lingering++) {
            // The damage is done within these updates. If it brings the structure down the action
            // ends here, and the caller gets false before the strike step is reached.
            if (accion->Actualizar()) {
                return false;
            }
        }
        // With the machine exactly on the point, the action moves on to the strike.
        Soldado(tropa)->Colocar(golpe.x, golpe.z);
        EXPECT_FALSE(accion->Actualizar());
        EXPECT_EQ(accion->DarPaso(), PASO_ARIETE_GOLPE);
        EXPECT_FALSE(accion->Actualizar()) << "the strike plays";
        // Nothing animates the soldier here, so the mark of a completed strike is set by hand; the
        // action waits for it before turning back.
        Soldado(tropa)->PonerFlags(Soldado(tropa)->DarFlags() | kFlagUnidadGolpeHecho);
        EXPECT_FALSE(accion->Actualizar());
        EXPECT_EQ(accion->DarPaso(), PASO_ARIETE_CARRERILLA);
        // Stopped at the strike point, it is sent back for the next run.
        tropa->DarControl().PonerEstado(ESTADO_QUIETO);
        EXPECT_FALSE(accion->Actualizar());
        EXPECT_EQ(UltimoDestino(tropa).x, carrerilla.x);
        // The mark of a blow already dealt has to be cleared, or the next run would reach the gate
        // without doing damage.
        EXPECT_EQ(accion->DarFlagsAriete() & ARIETE_GOLPEADO, 0);
        return true;
    }
    // From afar to the run-up point: the points are laid and the troop sent there.
    static void Acercarse(CAccionPuerta* accion, CTropa* tropa) {
        EXPECT_FALSE(accion->Actualizar());
        // The strike and run-up points do not exist before this first update, so callers must not
        // read them earlier.
        EXPECT_NE(accion->DarFlagsAriete() & ARIETE_PUNTOS, 0);
        EXPECT_EQ(UltimoDestino(tropa).x, accion->DarPuntoCarrerilla().x);
    }

    TDefArma armaAriete;
    std::vector<std::unique_ptr<CAccionPuerta>> acciones;
};

TEST_F(AccionPuertaTest, ARamBatersAGateDownOneBlowPerChargeAndDrivesThrough) {
    CPuerta* puerta = Puerta();
    CTropa* tropa = Ariete(P(27, 20));
    CAccionPuerta* accion = Embestir(tropa, puerta);
    EXPECT_EQ(accion->DarTipo(), ACCION_PUERTA);
    // The action must not give way to an ordinary attack, which would take the ram out of its
    // charge.
    EXPECT_EQ(accion->DarFlags() & FLAG_ACCION_CEDE_AL_ATAQUE, 0);
    EXPECT_EQ(accion->DarPaso(), PASO_ARIETE_CARRERILLA);
    // Measured along x from the gate at 20, on the ram's side: waiting at 3, striking at 2 and
    // running up from 5.
    EXPECT_FLOAT_EQ(accion->DarPuntoEspera().x, 23.0f);
    EXPECT_FLOAT_EQ(accion->DarPuntoEspera().z, 20.0f);
    EXPECT_TRUE(puerta->DarAtacantes().Buscar(tropa->DarHandle()));

    Acercarse(accion, tropa);
    EXPECT_FLOAT_EQ(accion->DarPuntoGolpe().x, 22.0f);
    EXPECT_FLOAT_EQ(accion->DarPuntoGolpe().z, 20.0f);
    EXPECT_FLOAT_EQ(accion->DarPuntoCarrerilla().x, 25.0f);
    EXPECT_FLOAT_EQ(accion->DarPuntoCarrerilla().z, 20.0f);

    for (const int32_t vida : {60, 20}) {
        ASSERT_TRUE(Carga(accion, tropa));
        EXPECT_EQ(puerta->DarVida(), vida);
    }
    EXPECT_FALSE(Carga(accion, tropa)) << "the third blow finishes in its own tick";
    // The last 20 hit points take a blow of 40 and the life stops at 0.
    EXPECT_EQ(puerta->DarVida(), 0);
    EXPECT_EQ(Golpes(tropa), 3);
    EXPECT_NE(accion->DarFlagsAriete() & ARIETE_DERRIBADA, 0);
    EXPECT_NE(accion->DarFlagsAriete() & ARIETE_TERMINADA, 0);
    // Two beyond the gate on the far side, mirroring the strike point at 22: the ram drives
    // through the opening.
    EXPECT_FLOAT_EQ(UltimoDestino(tropa).x, 18.0f);
    EXPECT_FLOAT_EQ(UltimoDestino(tropa).z, 20.0f);
    accion->End();
    EXPECT_FALSE(puerta->DarAtacantes().Buscar(tropa->DarHandle())) << "End takes it off";
}

TEST_F(AccionPuertaTest, ARamOrderedToAttackAGateBattersItDownAndDrivesThrough) {
    // Both flags are needed, one on the unit type and one on the structure, for an attack order to
    // turn into ramming. They are set before the gate and the troop are made.
    BuscarDefUnidad("ARIETE")->flags |= FLAG_PUEDE_EMBESTIR;
    BuscarDefEstructura("PORTON")->flags |= FLAG_EMBESTIBLE;
    CPuerta* puerta = Puerta();
    CTropa* tropa = Ariete(P(27, 20));
    ASSERT_TRUE(tropa->DarControl().EjecutarOrdenTropa(
        CControlTropa::Registro(OT_ATACAR, TVector2D{}, puerta->DarHandle())));
    // The controller made and keeps this action, so it is not in the fixture's vector and must not
    // be deleted here.
    auto* accion = dynamic_cast<CAccionPuerta*>(tropa->DarControl().DarAccion());
    ASSERT_NE(accion, nullptr) << "the attack order became the ramming";
    EXPECT_TRUE(puerta->DarAtacantes().Buscar(tropa->DarHandle()));

    Acercarse(accion, tropa);
    ASSERT_TRUE(Carga(accion, tropa));
    ASSERT_TRUE(Carga(accion, tropa));
    EXPECT_FALSE(Carga(accion, tropa)) << "the third blow brings the gate down";
    EXPECT_EQ(puerta->DarVida(), 0);
    EXPECT_FLOAT_EQ(UltimoDestino(tropa).x, 18.0f) << "through the gateway";
    EXPECT_EQ(Golpes(tropa), 3);
}

TEST_F(AccionPuertaTest, ASecondRamBacksOffAndStartsWhenTheFirstHasEnded) {
    CPuerta* puerta = Puerta(P(12, 12));
    CTropa* primero = Ariete(P(20, 12));
    CAccionPuerta* primera = Embestir(primero, puerta);
    CTropa* segundo = Ariete(P(20, 16));
    CAccionPuerta* segunda = Embestir(segundo, puerta);
    EXPECT_EQ(segunda->DarPaso(), PASO_ARIETE_ESPERA);
    const TVector2D apartado = UltimoDestino(segundo);
    EXPECT_NEAR(apartado.x, 25.0f, 2.0f) << "about 10 beyond the waiting point (15, 12)";
    EXPECT_NEAR(apartado.z, 12.0f, 2.0f);
    // A waiting ram is not listed as an attacker; if it were, it would take the place it is
    // waiting for.
    EXPECT_FALSE(puerta->DarAtacantes().Buscar(segundo->DarHandle()));
    for (int tick = 0; tick < 3; tick++) {
        EXPECT_FALSE(segunda->Actualizar());
        EXPECT_EQ(segunda->DarPaso(), PASO_ARIETE_ESPERA);
    }
    // Ending the first action takes its troop off the gate's list, and the very next update of the
    // second finds the place free and claims it.
    primera->End();
    EXPECT_FALSE(segunda->Actualizar());
    EXPECT_EQ(segunda->DarPaso(), PASO_ARIETE_CARRERILLA);
    EXPECT_TRUE(puerta->DarAtacantes().Buscar(segundo->DarHandle()));
}

TEST_F(AccionPuertaTest, ASecondRamBacksOffEvenWhenTheGroupPlannerWasNeverStarted) {
    // Undoes what SetUp started; the place to back off to must then come from somewhere other than
    // the planner.
    mundo.DarPlanificadorGrupos().End();
    CPuerta* puerta = Puerta(P(12, 12));
    Embestir(Ariete(P(20, 12)), puerta);
    CTropa* segundo = Ariete(P(20, 16));
    CAccionPuerta* segunda = Embestir(segundo, puerta);
    EXPECT_EQ(segunda->DarPaso(), PASO_ARIETE_ESPERA);
    EXPECT_NEAR(UltimoDestino(segundo).x, 25.0f, 2.0f);
}

TEST_F(AccionPuertaTest, ATroopPicksAGateByItselfOnlyWhileItsPlayerKnowsItClosed) {
    CPuerta* puerta = Puerta();
    const CComportamientoTropa* suyo = Tropa(roma, 10.0f)->DarComportamiento();
    EXPECT_TRUE(suyo->EsObjetivoAtacable(puerta));
    // Changes only what Roma's player sees of the gate, and that view is what the choice of target
    // goes by.
    puerta->PonerAbiertaVista(roma->DarJugador(), true);
    EXPECT_FALSE(suyo->EsObjetivoAtacable(puerta));
}

TEST_F(AccionPuertaTest, AGateThatOpensDuringTheRunUpEndsTheActionWithoutABlow) {
    CPuerta* puerta = Puerta();
    CTropa* tropa = Ariete(P(27, 20));
    CAccionPuerta* accion = Embestir(tropa, puerta);
    Acercarse(accion, tropa);
    Llegar(tropa, accion->DarPuntoCarrerilla(), accion->DarPuntoCarrerilla());
    EXPECT_FALSE(accion->Actualizar());
    ASSERT_EQ(accion->DarPaso(), PASO_ARIETE_CARGA);
    puerta->PonerAbiertaVista(roma->DarJugador(), true);
    // The opening does not end the action at once: the ram first falls back to the run-up step,
    // and only when it has stopped does the next update finish.
    EXPECT_FALSE(accion->Actualizar());
    EXPECT_EQ(accion->DarPaso(), PASO_ARIETE_CARRERILLA);
    tropa->DarControl().PonerEstado(ESTADO_QUIETO);
    EXPECT_TRUE(accion->Actualizar());
    EXPECT_EQ(puerta->DarVida(), kVidaPuerta);
    EXPECT_EQ(Golpes(tropa), 0);
}

TEST_F(AccionPuertaTest, AStructureBroughtDownSendsTheRamBackAndEndKeepsItsRamp) {
    CEstructura* casa = Estructura<CEstructura>("CASA", P(12, 12), 0);
    // Exactly one blow's worth of life, so the first charge is the fatal one.
    casa->PonerVida(kDanyoAriete);
    CTropa* tropa = Ariete(P(16, 16));
    CAccionPuerta* accion = Embestir(tropa, casa);
    Acercarse(accion, tropa);
    EXPECT_FALSE(Carga(accion, tropa));
    EXPECT_EQ(casa->DarVida(), 0);
    EXPECT_NE(accion->DarFlagsAriete() & ARIETE_DERRIBADA, 0);
    // There is no way through a house, so the ram returns to its run-up point instead of driving
    // on as it does with a gate.
    EXPECT_FLOAT_EQ(UltimoDestino(tropa).x, accion->DarPuntoCarrerilla().x);
    EXPECT_FLOAT_EQ(UltimoDestino(tropa).z, accion->DarPuntoCarrerilla().z);

    // End drops the ramp only when the structure did not fall to the blow.
    for (const bool derribada : {true, false}) {
        SCOPED_TRACE(derribada ? "fell to the blow" : "ended otherwise");
        // The second case uses a fresh ram whose own blow never fell, against the same house
        // already at 0.
        CAccionPuerta* otra = derribada ? accion : Embestir(Ariete(P(5, 5)), casa);
        CMovimientoTropa* movimiento = otra->DarTropa()->DarMovimiento();
        movimiento->PonerAceleracion(0.2f, 0.3f);
        otra->End();
        // After a fatal blow the ram is still driving back and needs its acceleration of 0.2;
        // otherwise End resets it to 0.
        EXPECT_FLOAT_EQ(movimiento->DarAceleracion(), derribada ? 0.2f : 0.0f);
        // Turning along the route is given back in both cases, whatever ended the action.
        EXPECT_NE(movimiento->DarFlags() & FLAG_MOVIMIENTO_ORIENTAR_RUTA, 0u);
    }
}

TEST_F(AccionPuertaTest, ARamWithoutItsMachineOrItsStructureFinishes) {
    for (const bool sinMaquina : {true, false}) {
        SCOPED_TRACE(sinMaquina ? "no machine" : "no structure");
        // Owned by the test and not by the map, so that it can be destroyed while the action still
        // refers to it.
        auto casa = std::make_unique<CEstructura>();
        ASSERT_EQ(casa->Init(CrearVector3(20.0f, 0.0f, 20.0f), 0.0f, "CASA", "CASA", &mundo, true),
                  0);
        CTropa* tropa = Ariete(P(27, 20));
        CAccionPuerta* accion = Embestir(tropa, casa.get());
        // One normal update first, so that the loss is met by an action already under way.
        EXPECT_FALSE(accion->Actualizar());
        if (sinMaquina) {
            tropa->PonerIdMaquina(-1);
        } else {
            casa.reset();
        }
        EXPECT_TRUE(accion->Actualizar());
        // Destroys the action before the house goes out of scope at the end of the pass.
        acciones.clear();
    }
}

std::vector<char> Leer(const std::string& ruta) {
    // Binary mode, so that no byte is translated and the two saves can be compared exactly.
    std::ifstream fichero(ruta, std::ios::binary);
    return {std::istreambuf_iterator<char>(fichero), std::istreambuf_iterator<char>()};
}

TEST_F(AccionPuertaTest, ASaveLoadsBackAndSavesTheSameBytes) {
    CPuerta* puerta = Puerta();
    CTropa* tropa = Ariete(P(27, 20));
    CAccionPuerta* accion = Embestir(tropa, puerta);
    Acercarse(accion, tropa);
    // One full charge first, so that the points and flags saved differ from those of an action
    // that has just started.
    ASSERT_TRUE(Carga(accion, tropa));
    CContextoSerializacion contexto;
    // Loading needs the world to turn the saved handles back into objects; the troop read back is
    // the very same one.
    contexto.PonerMundo(&mundo);
    std::unique_ptr<CAccion> cargada(CrearAccion(ACCION_PUERTA));
    ASSERT_NE(cargada, nullptr);
    auto* leida = static_cast<CAccionPuerta*>(cargada.get());
    ASSERT_GT(Pasar(accion, leida, &contexto), 0);
    // Read now, because the second save goes to the same file and replaces the first.
    const std::vector<char> primero = Leer(ruta);
    CAccionPuerta otra;
    ASSERT_GT(Pasar(leida, &otra, &contexto), 0);
    // Saving the loaded action again shows up a field that was written but not read back, as its
    // bytes would then differ.
    EXPECT_EQ(Leer(ruta), primero);
    EXPECT_EQ(leida->DarIdEstructura(), puerta->DarHandle());
    EXPECT_EQ(leida->DarFlagsAriete(), accion->DarFlagsAriete());
    EXPECT_FLOAT_EQ(leida->DarPuntoCarrerilla().x, 25.0f);
    EXPECT_EQ(leida->DarTropa(), tropa);
    EXPECT_EQ(leida->DarPaso(), accion->DarPaso());
}

}  // namespace
