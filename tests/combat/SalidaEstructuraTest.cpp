// Troops leaving structures. One held by a village waits at the exit point until every soldier
// stands on its place, then goes round the rally point and holds there; a selected village hands
// the selection to it; a centurion gives up the village as it starts out. One carried by a tower
// and ordered to move first leaves the tower, then moves.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/actions/AccionSalirContenedor.h"
#include "combat/actions/AccionSalirEstructura.h"
#include "combat/actions/FabricaAcciones.h"
#include "defs/DefArma.h"
#include "defs/DefFormacion.h"
#include "defs/FicheroDefiniciones.h"
#include "structures/OcupacionTorreDefensa.h"
#include "structures/Pueblo.h"
#include "structures/TorreDefensa.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/structures/EstructurasPrueba.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "tests/world/ServiciosPrueba.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/OrdenTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

// The centurion's weapon-ready flag.
constexpr uint32_t kFlagArmaPreparada = 0x100;
// Eight units from the village on both axes, far beyond the tolerance of 1 used when the
// destination is checked, so a troop sent back to the village itself would fail.
const TVector2D kReunion = {24.5f, 24.5f};

// The selection calls as they came: "-k" for a dropped kind, "+id" for a selected entity.
class CInterfazSeleccion : public CInterfazPrueba {
public:
    void Deseleccionar(int32_t tipo) override { llamadas.push_back("-" + std::to_string(tipo)); }
    void SeleccionarEnte(CEnte* ente, bool seleccionar) override {
        if (seleccionar) {
            llamadas.push_back("+" + std::to_string(ente->DarHandle()));
        }
    }
    std::vector<std::string> llamadas;
};

// Put into the world so that code asking the mode for its interface reaches the one that records
// calls. The camera and the interface are members handed out by pointer, so they live exactly as
// long as the mode.
class CModoSeleccion : public IModoJuego {
public:
    uint32_t DarFlagsDepuracion() const override { return 0; }
    ICamara* DarCamara() override { return &camara; }
    IInterfazJuego* DarInterfaz() override { return &interfaz; }
    void ReiniciarTemporizacion() override {}

    CCamaraPrueba camara;
    CInterfazSeleccion interfaz;
};

class SalidaEstructuraTest : public prueba::EstructurasPrueba {
protected:
    void SetUp() override {
        EstructurasPrueba::SetUp();
        Definicion("ALDEA", 1000, 0, "", "PUEBLO");
        TDefEstructura* torre = Definicion("TORRE", 1000, 0, "", "TORRE_DEFENSA");
        torre->capacidadCarga = 4;
        torre->maxTropas = 3;
        espada.tipo = TIPO_CC;
        espada.rangoMax = 1.0f;
        conEspada.armaCuerpoCuerpo = &espada;
        conEspada.flags = FLAG_MOVIBLE;
        CDefinicionesTropaPrueba::Unidad("SOLDADO", "INFANTERIA", -1, "CUADRO");
        CDefinicionesTropaPrueba::Unidad("CENTURION", "CENTURION", 0, "CUADRO");
        std::FILE* f = std::fopen(rutaDefiniciones.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("{\r\n*PUEBLO\r\n{\r\n*TIPO GALO\r\n}\r\n}\r\n", f);
        std::fclose(f);
        // The village type GALO must be loaded by now, because the village's Init below is given
        // that name.
        ASSERT_EQ(CargarFicheroDefiniciones(rutaDefiniciones.c_str()), 0);
        roma = mundo.DarCivilizaciones()[0];
        mundo.PonerModoJuego(&modo);
        ASSERT_EQ(mundo.PrepararCaminos(), 0);
        pueblo = new CPueblo;
        ASSERT_EQ(pueblo->Init(CrearVector3(16.5f, 0.0f, 16.5f), 0.0f, "ALDEA", "Aldea", &mundo,
                               10, 10, -1, nullptr, "GALO"),
                  0);
        // From here the map owns the village; the fixture keeps a plain pointer and must not
        // delete it.
        ASSERT_GT(mundo.DarMapa().AnyadirPueblo(pueblo), 0);
        const TVector3 salida = CrearVector3(4.0f, 0.0f, 0.0f);
        pueblo->PonerPuntoSalida(&salida);
    }
    void TearDown() override {
        std::remove(rutaDefiniciones.c_str());
        EstructurasPrueba::TearDown();
        // mundo comes from the base class and so outlives modo, a member of this one: the world
        // has to let go of the mode before it dies. This comes after the base's clean-up, during
        // which the mode can still be asked for.
        mundo.PonerModoJuego(nullptr);
    }
    // A troop of the type held by the village, standing away from it.
    CTropa* Retenida(const char* tipo, int32_t soldados) {
        // Ten units from the village on both axes, so the later check that the troop stands at the
        // exit point passes only if leaving moved it there.
        CTropa* tropa = mundo.CrearTropa(roma, 0.0f, CrearVector3(6.5f, 0.0f, 6.5f), soldados,
                                         tipo, "CUADRO", false);
        // Helpers that return a value must use EXPECT: the fatal ASSERT macros return nothing, so
        // they compile only in void functions.
        EXPECT_NE(tropa, nullptr);
        // SacarTropa takes no argument and lets out the troop held here, so this call must come
        // first.
        pueblo->EntrarTropa(tropa->DarHandle());
        return tropa;
    }
    // A troop of four of Galia's carried by a defence tower at (8, 24).
    CTropa* EnTorre() {
        auto* torre = new CTorreDefensa;
        EXPECT_EQ(torre->Init(CrearVector3(8.0f, 0.0f, 24.0f), 0.0f, "TORRE", "torre", &mundo, true),
                  0);
        EXPECT_GT(mundo.DarMapa().AnyadirTorreDefensa(torre), 0);
        ocupacion = torre->DarOcupacionTorre();
        CTropa* tropa = mundo.CrearTropa(mundo.DarCivilizaciones()[1], 0.0f,
                                         CrearVector3(8.0f, 0.0f, 24.0f), 4, "SOLDADO", "CUADRO",
                                         false);
        tropa->PonerDefFormacion(&conEspada);
        EXPECT_TRUE(ocupacion->PuedeEntrar(tropa));
        ocupacion->PonerIdEmbarcando(tropa->DarHandle());
        ocupacion->MeterTropa(tropa, false);
        ocupacion->RetenerContenedor(false);
        return tropa;
    }
    // Every soldier on its formation place, the last one off it by the amount along x.
    static void EnPuesto(CTropa* tropa, float desvio) {
        for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            CUnidad* unidad = nodo->elemento;
            const TVector2D puesto =
                tropa->DarPosicionValidaFormacion(unidad->DarFila(), unidad->DarColumna());
            // Only the last node has no successor: of four soldiers, three get 0 and the fourth
            // gets desvio. One straggler at the very end shows whether the whole list is looked
            // at.
            const float x = puesto.x + (nodo->siguiente ? 0.0f : desvio);
            unidad->PonerPosicion(CrearVector3(x, 0.0f, puesto.z));
        }
    }

    // conEspada points at this weapon; declared before it, the weapon is also destroyed after it.
    TDefArma espada;
    CDefFormacion conEspada;
    CDefinicionesTropaPrueba formaciones;  // before SetUp, which starts the definitions afresh
    std::string rutaDefiniciones = prueba::RutaTemporal("salida_pueblo", "pueblos.txt");
    CModoSeleccion modo;
    CCivilizacion* roma = nullptr;
    CPueblo* pueblo = nullptr;  // owned by the map
    COcupacionTorreDefensa* ocupacion = nullptr;
};

TEST_F(SalidaEstructuraTest, ATroopIsInItsTargetOnlyWhileTheCarrierRecordsItBoarding) {
    auto* torre = new CTorreDefensa;
    ASSERT_EQ(torre->Init(CrearVector3(8.0f, 0.0f, 24.0f), 0.0f, "TORRE", "torre", &mundo, true),
              0);
    ASSERT_GT(mundo.DarMapa().AnyadirTorreDefensa(torre), 0);
    COcupacion* suya = torre->DarOcupacionTorre();
    CTropa* tropa = mundo.CrearTropa(roma, 0.0f, CrearVector3(8.0f, 0.0f, 20.0f), 4, "SOLDADO",
                                     "CUADRO", false);
    ASSERT_NE(tropa, nullptr);
    // Only the carrier's half of the link is set here. The troop has no target yet, so it must not
    // count as inside.
    suya->PonerIdEmbarcando(tropa->DarHandle());
    EXPECT_FALSE(tropa->ObjetivoContieneTropa()) << "without the tower as its target";
    tropa->PonerObjetivo(torre);
    EXPECT_TRUE(tropa->ObjetivoContieneTropa());
    EXPECT_TRUE(tropa->EstaEmbarcando());
    // -1 clears the carrier's record while the tower stays the target, which shows that the target
    // alone is not enough either.
    suya->PonerIdEmbarcando(-1);
    EXPECT_FALSE(tropa->ObjetivoContieneTropa());
}

TEST_F(SalidaEstructuraTest, ATroopWaitsUntilEverySoldierStandsOnItsPlaceThenHoldsAtTheRallyPoint) {
    CTropa* tropa = Retenida("SOLDADO", 4);
    // Leaving starts an action on the troop, which the test then drives by hand: each Actualizar
    // is one step, and true means the action has finished.
    pueblo->SacarTropa();
    CAccion* accion = tropa->DarControl().DarAccion();
    ASSERT_NE(accion, nullptr);
    ASSERT_EQ(accion->DarTipo(), ACCION_SALIR_ESTRUCTURA);
    EXPECT_FALSE(accion->EsInterrumpible());
    const TVector2D salida = CrearVector2D(pueblo->DarPuntoSalida().x, pueblo->DarPuntoSalida().z);
    EXPECT_NEAR(tropa->DarPosicion2D().x, salida.x, 1e-4f);
    EXPECT_NEAR(tropa->DarPosicion2D().z, salida.z, 1e-4f);
    EXPECT_FALSE(accion->Actualizar()) << "the soldiers are still where they stood";
    // A rally point set while the troop forms up is the one it heads for.
    pueblo->PonerPuntoReunion(kReunion, roma);
    // Between 16 and 32 neighbouring floats lie about 0.0000019 apart, so there this shift is a
    // single step. The check for standing in place must therefore leave next to no tolerance.
    EnPuesto(tropa, 0.000002f);
    EXPECT_FALSE(accion->Actualizar()) << "one soldier a little off its place";
    EXPECT_EQ(tropa->DarControl().DarTipoAccion(), ACCION_SALIR_ESTRUCTURA);
    // Counted just before the step that ends the wait, so the difference below holds only the
    // orders given by that step.
    const int32_t ordenes = tropa->DarControl().DarNumOrdenes();
    EnPuesto(tropa, 0.0f);
    EXPECT_TRUE(accion->Actualizar());
    EXPECT_NE(tropa->DarFlags() & FLAG_TROPA_MOVER_OCUPADA, 0u);
    // One order from the group planner towards the rally point, then the hold order.
    EXPECT_EQ(tropa->DarControl().DarNumOrdenes() - ordenes, 2);
    // Only the newest order is seen here, so this also fixes the sequence: a move given after the
    // hold would show up instead of it.
    const TOrdenTropa& orden = tropa->DarControl().DarUltimaOrden();
    EXPECT_EQ(orden.codigo, OT_MANTENER_POSICION);
    EXPECT_EQ(orden.tipoAccion, -1);
    EXPECT_EQ(orden.bandera, 1);
    EXPECT_TRUE(modo.interfaz.llamadas.empty()) << "the village was not selected";
}

// The village gives its rally points up as its troop leaves, but the troop still heads for the
// one that stood when it was told to leave.
TEST_F(SalidaEstructuraTest, ATroopLeavingAVillageHeadsForTheRallyPointItWasToldToLeaveFor) {
    CTropa* tropa = Retenida("SOLDADO", 4);
    pueblo->PonerPuntoReunion(kReunion, roma);
    pueblo->SacarTropa();
    CAccion* accion = tropa->DarControl().DarAccion();
    ASSERT_NE(accion, nullptr);
    EnPuesto(tropa, 0.0f);
    EXPECT_TRUE(accion->Actualizar());
    // The group placement asks the brain to take the troop there.
    const TVector2D destino = tropa->DarCerebro()->DarDestino();
    // The planner places the troop near the rally point rather than exactly on it, hence the wide
    // tolerance.
    EXPECT_NEAR(destino.x, kReunion.x, 1.0f);
    EXPECT_NEAR(destino.z, kReunion.z, 1.0f);
    const TVector3 salida = pueblo->DarPuntoSalida();
    // A civilization without a rally point is answered with the exit point. Roma's was set above
    // and must be gone; the other never had one.
    for (CCivilizacion* civilizacion : {roma, mundo.DarCivilizaciones()[1]}) {
        const TVector2D reunion = pueblo->DarPuntoReunion(civilizacion);
        EXPECT_EQ(reunion.x, salida.x);
        EXPECT_EQ(reunion.z, salida.z);
    }
}

TEST_F(SalidaEstructuraTest, LeavingASelectedVillageLeavesOnlyTheTroopSelected) {
    CTropa* tropa = Retenida("SOLDADO", 4);
    // Highlighting the village is what makes it count as selected; without this line no selection
    // call is made, as the first test of the wait checks.
    pueblo->PonerResaltada(true);
    pueblo->SacarTropa();
    CAccion* accion = tropa->DarControl().DarAccion();
    ASSERT_NE(accion, nullptr);
    EnPuesto(tropa, 0.0f);
    const int refrescos = modo.interfaz.refrescos;
    EXPECT_TRUE(accion->Actualizar());
    // Comparing the whole list fixes the order too: kinds 0, 1 and 2 are dropped, then the troop
    // is selected. With the selection first, a later drop could take the troop out again.
    EXPECT_EQ(modo.interfaz.llamadas,
              (std::vector<std::string>{"-0", "-1", "-2", "+" + std::to_string(tropa->DarHandle())}));
    EXPECT_GT(modo.interfaz.refrescos, refrescos);
}

TEST_F(SalidaEstructuraTest, ACenturionGivesUpTheVillageAsItStartsOut) {
    CTropa* tropa = Retenida("CENTURION", 1);
    // The village joins Roma's list first; otherwise its absence at the end would prove nothing.
    ASSERT_TRUE(roma->AnyadirPueblo(pueblo->DarHandle()));
    ASSERT_EQ(pueblo->DarTropaRetenida(), tropa->DarHandle());
    pueblo->SacarTropa();
    ASSERT_EQ(tropa->DarControl().DarTipoAccion(), ACCION_SALIR_ESTRUCTURA);
    // No Actualizar has run yet: the village is given up as the action starts, not once the
    // soldiers have formed up. -1 means that no troop is held.
    EXPECT_EQ(pueblo->DarTropaRetenida(), -1);
    EXPECT_EQ(roma->DarPueblos().Buscar(pueblo->DarHandle()), nullptr);
    EXPECT_NE(tropa->DarUnidad(0)->DarFlags() & kFlagArmaPreparada, 0u);
}

// --- leaving a carrier ---

TEST_F(SalidaEstructuraTest, ACarriedTroopOrderedToMoveLeavesItsCarrierFirst) {
    CTropa* tropa = EnTorre();
    ASSERT_EQ(tropa->DarContenedorObjetivo(), ocupacion);
    const TVector2D destino = CrearVector2D(4.5f, 28.5f);
    // Mover reports success although no move order goes out yet: the troop gets the leaving
    // action, which keeps the destination for later.
    ASSERT_TRUE(tropa->Mover(destino, 0, -1));
    CAccion* accion = tropa->DarControl().DarAccion();
    ASSERT_NE(accion, nullptr);
    ASSERT_EQ(accion->DarTipo(), ACCION_SALIR_CONTENEDOR);
    // A second order during the way out is refused and must leave the running action in place, so
    // its pointer is compared next.
    EXPECT_FALSE(tropa->Mover(destino, 0, -1)) << "already on its way out";
    EXPECT_EQ(tropa->DarControl().DarAccion(), accion);
    const int32_t ordenes = tropa->DarControl().DarNumOrdenes();
    // The first step only lets the soldiers out and moves on to step 1, leaving the order count
    // alone. The second finds nobody in the container and gives the move.
    EXPECT_FALSE(accion->Actualizar()) << "the carrier is asked to let it out first";
    EXPECT_EQ(accion->DarPaso(), 1);
    EXPECT_EQ(tropa->DarControl().DarNumOrdenes(), ordenes) << "no move while inside";
    ASSERT_EQ(tropa->ContarUnidadesEnContenedor(), 0);
    EXPECT_TRUE(accion->Actualizar());
    EXPECT_EQ(tropa->DarControl().DarNumOrdenes(), ordenes + 1);
    const TOrdenTropa& orden = tropa->DarControl().DarUltimaOrden();
    EXPECT_EQ(orden.codigo, OT_MOVER);
    EXPECT_EQ(orden.x, destino.x);
    EXPECT_EQ(orden.z, destino.z);
}

}  // namespace
